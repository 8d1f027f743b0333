#include <windows.h>

#include <algorithm>

#include "base/core/long_path_win32.h"
#include "engine/block_file.h"

namespace {

boost::system::error_code LastError() {
  return {static_cast<int>(::GetLastError()), boost::system::system_category()};
}

// The library's back end, the sync before each resume save and a player's
// tools open the same files meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// WriteFile takes at most a DWORD at a time.
constexpr std::size_t kMostPerCall = 1u << 30;

// A synchronous handle reads and writes at the offset its OVERLAPPED names.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return at;
}

class Win32BlockFile final : public BlockFile {
 public:
  explicit Win32BlockFile(HANDLE handle) : handle_(handle) {}
  ~Win32BlockFile() override { ::CloseHandle(handle_); }
  Win32BlockFile(const Win32BlockFile&) = delete;
  Win32BlockFile& operator=(const Win32BlockFile&) = delete;

  bool WriteAt(std::int64_t offset, std::span<const char> data,
               boost::system::error_code& error) override {
    while (!data.empty()) {
      OVERLAPPED at = At(offset);
      const auto chunk = static_cast<DWORD>(std::min(data.size(), kMostPerCall));
      DWORD written = 0;
      if (!::WriteFile(handle_, data.data(), chunk, &written, &at)) {
        error = LastError();
        return false;
      }
      if (written == 0) {
        error = {ERROR_DISK_FULL, boost::system::system_category()};
        return false;
      }
      data = data.subspan(written);
      offset += written;
    }
    return true;
  }

  std::int64_t ReadAt(std::int64_t offset, std::span<char> data,
                      boost::system::error_code& error) override {
    std::int64_t done = 0;
    while (!data.empty()) {
      OVERLAPPED at = At(offset);
      const auto chunk = static_cast<DWORD>(std::min(data.size(), kMostPerCall));
      DWORD got = 0;
      if (!::ReadFile(handle_, data.data(), chunk, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) break;
        error = LastError();
        return -1;
      }
      if (got == 0) break;
      data = data.subspan(got);
      offset += got;
      done += got;
    }
    return done;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<BlockFile> OpenBlockFile(const std::filesystem::path& path, bool create,
                                         boost::system::error_code& error) {
  const HANDLE handle =
      ::CreateFileW(LongWin32Path(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<Win32BlockFile>(handle);
}

bool IsMissingFolder(const boost::system::error_code& error) {
  return error.category() == boost::system::system_category() &&
         error.value() == ERROR_PATH_NOT_FOUND;
}
