// The profile functions of Windows read a file without a byte-order mark in the
// ANSI code page (GBK on the players' systems: the package's install.ini and
// union.db come so) and a file that starts with the UTF-16 mark as UTF-16. A
// UTF-8 file (with its mark, or valid UTF-8 throughout with text beyond ASCII,
// as the other platform reads it; see ini_file_encoding.h) goes through them as
// a UTF-16 working copy, so its text survives both ways.
#include <windows.h>
// windows.h maps the profile names to its own wide calls; here they name ours,
// and the Win32 calls are spelled with their W.
#undef GetPrivateProfileString
#undef WritePrivateProfileString

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "base/core/long_path_win32.h"
#include "base/core/text.h"
#include "base/core/utf8.h"
#include "base/system/atomic_file.h"
#include "base/system/ini_file.h"
#include "base/system/ini_file_encoding.h"
#include "base/system/ini_value_rules.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
// The profile call's default when the key is missing: a character no value of
// ours holds, so an empty value and a missing key stay apart.
constexpr wchar_t kMissing[] = L"\x01";
// Beyond this a value is not one of ours; the read gives up growing its buffer.
constexpr std::size_t kLongestValue = std::size_t{1} << 20;

// The name the profile calls take: they have MAX_PATH buffers of their own, so
// the extended form does not help them.
std::wstring ProfileName(const std::filesystem::path& file) {
  std::wstring name = file.wstring();
  for (wchar_t& c : name) {
    if (c == L'/') c = L'\\';
  }
  return name;
}

std::optional<std::string> ReadBytes(const std::wstring& name) {
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  DWORD count = 0;
  bool ok = true;
  while ((ok = ::ReadFile(file, chunk, sizeof chunk, &count, nullptr)) && count > 0)
    bytes.append(chunk, count);
  ::CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteBytes(const std::wstring& name, std::string_view bytes) {
  // The working copy exists already (hidden): it is emptied, not made anew.
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// How the profile functions are to see a file.
enum class Encoding { kAnsi, kUtf8, kMarkedUtf8 };

Encoding EncodingOf(std::string_view bytes) {
  if (StartsWith(bytes, kUtf8Mark)) return Encoding::kMarkedUtf8;
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return !ascii && IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kAnsi;
}

std::string Utf8ToUtf16File(std::string_view utf8) {
  if (StartsWith(utf8, kUtf8Mark)) utf8.remove_prefix(kUtf8Mark.size());
  const std::u16string text = Utf8ToUtf16(utf8);
  std::string bytes(kUtf16Mark);
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Utf16FileToUtf8(std::string_view bytes, bool marked) {
  if (StartsWith(bytes, kUtf16Mark)) bytes.remove_prefix(kUtf16Mark.size());
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return (marked ? std::string(kUtf8Mark) : std::string()) + Utf16ToUtf8(text);
}

// A file the profile calls work on, made in folder (hidden: Explorer never
// shows it) and removed with the object.
class WorkingCopy {
 public:
  explicit WorkingCopy(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1];
    if (::GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"ini", 0, name) == 0) return;
    name_ = name;
    ::SetFileAttributesW(name, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
  }
  // In the temporary folder: for reading, where the file's own folder may be
  // read-only.
  static std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(folder, length);
  }
  ~WorkingCopy() {
    if (name_.empty()) return;
    // The profile functions may keep the file in their cache; it goes with the file.
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, name_.c_str());
    ::DeleteFileW(name_.c_str());
  }
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;

  bool Holds(std::string_view bytes) const { return !name_.empty() && WriteBytes(name_, bytes); }
  const std::wstring& Name() const { return name_; }

 private:
  std::wstring name_;
};

std::optional<std::string> Query(std::string_view section, std::string_view key,
                                 const std::wstring& file) {
  const std::wstring wideSection = Utf8ToWide(section);
  const std::wstring wideKey = Utf8ToWide(key);
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length =
        ::GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), kMissing, buffer.data(),
                                   static_cast<DWORD>(buffer.size()), file.c_str());
    // A value that filled the buffer may have been cut: ask again with more room.
    if (length + 1 < buffer.size() || buffer.size() >= kLongestValue) break;
    buffer.resize(buffer.size() * 2);
  }
  const std::wstring_view value(buffer.data(), length);
  if (value == kMissing) return std::nullopt;
  return WideToUtf8(value);
}

// Blank somewhere: what the profile reader of some Windows version (or Wine,
// which takes every Unicode space and the old end-of-file mark) may trim.
bool MayBeTrimmed(char32_t c) {
  if (c <= 0xFFFF && std::iswspace(static_cast<wint_t>(c))) return true;
  return c == 0x1A || IsUnicodeBlank(c);
}

// Whether the ANSI code page holds every character of wide.
bool FitsAnsiCodePage(const std::wstring& wide) {
  if (wide.empty() || ::GetACP() == CP_UTF8) return true;
  BOOL usedDefault = FALSE;
  const int size =
      ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
  return size > 0 && !usedDefault;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::filesystem::path& file) {
  const std::wstring name = ProfileName(file);
  std::optional<std::string> value;
  const std::optional<std::string> bytes = ReadBytes(LongWin32Path(file));
  if (!bytes) return std::string(fallback);
  if (EncodingOf(*bytes) != Encoding::kAnsi) {
    WorkingCopy copy(WorkingCopy::TemporaryFolder());
    if (copy.Holds(Utf8ToUtf16File(*bytes))) value = Query(section, key, copy.Name());
  } else {
    value = Query(section, key, name);
  }
  return value ? *value : std::string(fallback);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
  const std::wstring extended = LongWin32Path(file);
  const DWORD attributes = ::GetFileAttributesW(extended.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A read-only file stays untouched, as the profile call would leave it.
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
  std::string before;
  if (exists) {
    std::optional<std::string> bytes = ReadBytes(extended);
    if (!bytes) return false;
    before = std::move(*bytes);
  }
  const Encoding encoding = EncodingOf(before);
  const bool utf8 = encoding != Encoding::kAnsi;
  // The profile call rewrites the file in place; it works on a copy beside it
  // (where the file is replaced anyway, so writing there is possible), so that
  // the file itself is replaced in one step and a crash leaves it whole.
  WorkingCopy copy(ProfileName(file.parent_path()));
  if (!copy.Holds(utf8 ? Utf8ToUtf16File(before) : before)) return false;
  if (!::WritePrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(),
                                    Utf8ToWide(value).c_str(), copy.Name().c_str()))
    return false;
  ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, copy.Name().c_str());
  const std::optional<std::string> after = ReadBytes(copy.Name());
  if (!after) return false;
  // The profile call answers yes or no; why a write failed is not part of it.
  return ReplaceFileAtomically(
             file, utf8 ? Utf16FileToUtf8(*after, encoding == Encoding::kMarkedUtf8) : *after)
      .ok();
}

bool ProfileValueReadsBack(std::string_view value) {
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  if (value.empty()) return true;
  if (RepairUtf8(value) != value) return false;
  const ValueEnds ends = EndsOf(value);
  if (MayBeTrimmed(ends.first) || MayBeTrimmed(ends.last)) return false;
  // The reader takes one pair of quotes around a value away.
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\''))
    return false;
  // A new file and a file without a mark are in the ANSI code page, where a
  // character it lacks is written as '?'.
  return FitsAnsiCodePage(Utf8ToWide(value));
}
