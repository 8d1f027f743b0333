#include <unistd.h>

#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/core/text.h"
#include "base/system/atomic_file.h"
#include "base/system/ini_file.h"

namespace {

struct IniText {
  std::string bom;
  std::vector<std::wstring> lines;
  std::string lineEnd = "\r\n";
  bool endsWithLineEnd = false;
};

std::optional<IniText> Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  IniText text;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    text.bom = bytes.substr(0, 3);
    bytes.erase(0, 3);
  }
  std::size_t firstLf = bytes.find('\n');
  if (firstLf != std::string::npos)
    text.lineEnd = (firstLf > 0 && bytes[firstLf - 1] == '\r') ? "\r\n" : "\n";
  text.endsWithLineEnd = !bytes.empty() && bytes.back() == '\n';
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text.lines.push_back(Utf8ToWide(line));
    start = end + 1;
  }
  return text;
}

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

// Blank in some locale: what the reader's trimming may take away.
bool MayBeTrimmed(wchar_t c) {
  if (std::iswspace(c)) return true;
  switch (c) {
    case L'\t':
    case L'\n':
    case L'\v':
    case L'\f':
    case L'\r':
    case L' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::wstring_view> SectionOf(std::wstring_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != L'[') return std::nullopt;
  std::size_t close = line.find(L']');
  if (close == std::wstring_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::wstring_view key;
  std::wstring_view value;
};

std::optional<KeyLine> KeyOf(std::wstring_view line) {
  std::size_t eq = line.find(L'=');
  if (eq == std::wstring_view::npos) return std::nullopt;
  std::wstring_view key = Trim(line.substr(0, eq));
  if (!key.empty() && key.front() == L';') return std::nullopt;  // comment
  return KeyLine{key, Trim(line.substr(eq + 1))};
}

// Index range [begin, end) of the lines inside the named section, if present.
std::optional<std::pair<std::size_t, std::size_t>> FindSection(const IniText& text,
                                                               std::wstring_view section) {
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    auto name = SectionOf(text.lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < text.lines.size() && !SectionOf(text.lines[end])) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

}  // namespace

std::wstring GetPrivateProfileString(std::wstring_view section, std::wstring_view key,
                                     std::wstring_view fallback,
                                     const std::filesystem::path& file) {
  auto text = Load(file);
  if (!text) return std::wstring(fallback);
  auto range = FindSection(*text, section);
  if (!range) return std::wstring(fallback);
  for (std::size_t i = range->first; i < range->second; ++i) {
    auto entry = KeyOf(text->lines[i]);
    if (entry && SameName(entry->key, key)) return std::wstring(entry->value);
  }
  return std::wstring(fallback);
}

long long GetPrivateProfileInt(std::wstring_view section, std::wstring_view key, long long fallback,
                               const std::filesystem::path& file) {
  static const std::wstring kMissing =
      L"\x1F"
      L"missing";
  std::wstring value = GetPrivateProfileString(section, key, kMissing, file);
  if (value == kMissing) return fallback;
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) negative = value[i++] == L'-';
  long long number = 0;
  for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i) {
    if (number > (9223372036854775807LL - 9) / 10) break;  // saturate instead of wrapping
    number = number * 10 + (value[i] - L'0');
  }
  return negative ? -number : number;
}

bool WritePrivateProfileString(std::wstring_view section, std::wstring_view key,
                               std::wstring_view value, const std::filesystem::path& file) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  if (exists && ::access(file.c_str(), W_OK) != 0) return false;  // read-only stays untouched
  IniText text;
  if (exists) {
    auto loaded = Load(file);
    if (!loaded) return false;
    text = std::move(*loaded);
  } else {
    text.endsWithLineEnd = true;
  }
  const std::wstring line = std::wstring(key) + L"=" + std::wstring(value);
  auto range = FindSection(text, section);
  if (!range) {
    // An empty last line is the file's final line end, not a line of its own.
    if (!text.lines.empty() && text.lines.back().empty() && text.endsWithLineEnd)
      text.lines.pop_back();
    text.lines.push_back(L"[" + std::wstring(section) + L"]");
    text.lines.push_back(line);
  } else {
    std::size_t insertAt = range->first;
    bool replaced = false;
    for (std::size_t i = range->first; i < range->second; ++i) {
      auto entry = KeyOf(text.lines[i]);
      if (entry && SameName(entry->key, key)) {
        text.lines[i] = line;
        replaced = true;
        break;
      }
      if (!Trim(text.lines[i]).empty()) insertAt = i + 1;
    }
    if (!replaced) text.lines.insert(text.lines.begin() + static_cast<long>(insertAt), line);
  }
  std::string bytes = text.bom;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    bool last = i + 1 == text.lines.size();
    if (last && text.lines[i].empty() && text.endsWithLineEnd) break;
    bytes += WideToUtf8(text.lines[i]);
    if (!last || text.endsWithLineEnd) bytes += text.lineEnd;
  }
  // The profile call answers yes or no; why a write failed is not part of it.
  return ReplaceFileAtomically(file, bytes).ok();
}

bool ProfileValueReadsBack(std::wstring_view value) {
  if (value.find_first_of(L"\r\n") != std::wstring_view::npos) return false;
  return value.empty() || (!MayBeTrimmed(value.front()) && !MayBeTrimmed(value.back()));
}
