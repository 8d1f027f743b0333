#include <windows.h>
// After windows.h: minizip's headers use its types.
#include <unzip.h>
// iowin32.h uses the types of unzip.h without including it.
#include <iowin32.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/archive/unpack_file.h"
#include "base/core/long_path_win32.h"
#include "base/core/utf8_path.h"
#include "base/core/win32_error.h"
#include "base/core/write_all_win32.h"

namespace {

// A link or junction: what the other platforms call a symbolic link.
bool IsLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Seconds since the epoch as a FILETIME (100 ns steps since 1601).
FILETIME ToFileTime(std::int64_t seconds) {
  constexpr std::int64_t kEpochSeconds = 11644473600;
  const auto ticks = static_cast<std::uint64_t>((seconds + kEpochSeconds) * 10000000);
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// The HANDLE a NativeHandle carries: the interface keeps it as an integer
// wide enough for a pointer.
HANDLE AsHandle(NativeHandle handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

Outcome MakeUnpackedFolder(const std::filesystem::path& target, std::uint32_t) {
  // Folders keep no permission bits on Windows; the user's folder lends them its rights.
  const std::wstring name = LongWin32Path(target);
  if (::CreateDirectoryW(name.c_str(), nullptr)) return Outcome::Ok();
  const DWORD failure = ::GetLastError();
  const DWORD existing = ::GetFileAttributesW(name.c_str());
  if (failure == ERROR_ALREADY_EXISTS && existing != INVALID_FILE_ATTRIBUTES &&
      (existing & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(existing))
    return Outcome::Ok();
  return FromWin32Error("cannot make " + PathToUtf8(target), failure);
}

Result<std::unique_ptr<PendingFile>> PendingFile::Begin(const std::filesystem::path& target) {
  if (IsLink(::GetFileAttributesW(LongWin32Path(target).c_str())))
    return Outcome::Error(PathToUtf8(target) + ": a link", ELOOP);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path temporary =
        target.parent_path() / (L".unpacking-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(counter++));
    // Hidden, so Explorer never shows it, even for the moment it exists.
    const HANDLE file = ::CreateFileW(LongWin32Path(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return std::unique_ptr<PendingFile>(
          new PendingFile(reinterpret_cast<NativeHandle>(file), temporary, target));
    if (::GetLastError() != ERROR_FILE_EXISTS)
      return FromLastWin32Error("cannot create a file beside " + PathToUtf8(target));
  }
  return FromWin32Error("cannot create a file beside " + PathToUtf8(target), ERROR_FILE_EXISTS);
}

void PendingFile::Discard() {
  if (file_ == kNoNativeHandle) return;
  ::CloseHandle(AsHandle(file_));
  file_ = kNoNativeHandle;
  ::DeleteFileW(LongWin32Path(temporary_).c_str());
}

Outcome PendingFile::Write(std::string_view bytes) {
  return WriteAll(AsHandle(file_), bytes);
}

Outcome PendingFile::Finish(std::int64_t accessed, std::int64_t modified, std::uint32_t permissions,
                            std::int64_t created, std::uint32_t dosAttributes) {
  const HANDLE file = AsHandle(file_);
  const FILETIME createTime = ToFileTime(created);
  const FILETIME accessTime = ToFileTime(accessed);
  const FILETIME writeTime = ToFileTime(modified);
  ::SetFileTime(file, &createTime, &accessTime, &writeTime);
  Outcome status;
  // On the disk before it takes the target's place: a crash leaves the old
  // copy or the whole new one.
  if (!::FlushFileBuffers(file)) status = FromLastWin32Error("FlushFileBuffers");
  file_ = kNoNativeHandle;
  if (!::CloseHandle(file) && status) status = FromLastWin32Error("CloseHandle");
  const std::wstring temporary = LongWin32Path(temporary_);
  const std::wstring target = LongWin32Path(target_);
  // Of the permission bits, Windows keeps one: no owner write is read-only.
  // The entry's own MS-DOS marks come as they were stored.
  DWORD attributes = (permissions & 0200) ? 0 : FILE_ATTRIBUTE_READONLY;
  attributes |=
      dosAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  if (status && !::SetFileAttributesW(temporary.c_str(), attributes))
    status = FromLastWin32Error("SetFileAttributesW");
  // Windows will not rename over a read-only file; the other platforms do,
  // and a read-only entry unpacked again must be replaced like any other.
  const DWORD previous = ::GetFileAttributesW(target.c_str());
  const bool wasReadOnly =
      previous != INVALID_FILE_ATTRIBUTES && (previous & FILE_ATTRIBUTE_READONLY);
  if (status && wasReadOnly)
    ::SetFileAttributesW(target.c_str(), previous & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  if (status && !::MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    status = FromLastWin32Error("cannot rename over " + PathToUtf8(target_));
    if (wasReadOnly) ::SetFileAttributesW(target.c_str(), previous);
  }
  if (!status) {
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(temporary.c_str());
  }
  return status;
}

Outcome ClearForFile(const std::filesystem::path& target) {
  const std::wstring name = LongWin32Path(target);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Outcome::Ok();
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (!folder && !IsLink(attributes)) return Outcome::Ok();
  // A link to a folder goes as a folder does, without touching what it points
  // at; a real folder is not emptied here (deleting it fails as on the other
  // platforms).
  const bool removed =
      folder && IsLink(attributes) ? ::RemoveDirectoryW(name.c_str()) : ::DeleteFileW(name.c_str());
  if (!removed) return FromLastWin32Error("cannot delete " + PathToUtf8(target));
  return Outcome::Ok();
}

bool SomethingAt(const std::filesystem::path& path) {
  // The attributes of a link itself: nothing is followed.
  return ::GetFileAttributesW(LongWin32Path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<std::uint64_t> FileSizeOf(const std::filesystem::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(LongWin32Path(file).c_str(), GetFileExInfoStandard, &data))
    return FromLastWin32Error(PathToUtf8(file));
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return FromWin32Error(PathToUtf8(file), ERROR_ACCESS_DENIED);
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void* OpenZipArchiveFile(const std::filesystem::path& file) {
  // minizip's own file functions take the ANSI code page; its Win32 ones take
  // the wide name whole.
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  const std::wstring name = LongWin32Path(file);
  return unzOpen2_64(name.c_str(), &functions);
}
