#include <unistd.h>

#include <cwchar>
#include <cwctype>
#include <fstream>
#include <optional>
#include <vector>

#include "base/core/utf8.h"
#include "base/system/atomic_file.h"
#include "base/system/ini_file.h"
#include "base/system/ini_file_encoding.h"
#include "base/system/ini_value_rules.h"

namespace {

struct IniText {
  std::string bom;
  std::vector<std::string> lines;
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
    text.lines.push_back(std::move(line));
    start = end + 1;
  }
  return text;
}

// The locale's classification works on wide characters; one past its range
// (on systems with a 16-bit wchar_t) is neither blank nor cased.
bool IsBlank(char32_t c) {
  return c <= static_cast<char32_t>(WCHAR_MAX) && std::iswspace(static_cast<wint_t>(c));
}
char32_t Lower(char32_t c) {
  return c <= static_cast<char32_t>(WCHAR_MAX)
             ? static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)))
             : c;
}

// Trims the characters the locale calls blank; a malformed byte is never blank.
std::string_view Trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const DecodedCodePoint c = DecodeUtf8(s, begin);
    if (!c.valid || !IsBlank(c.value)) break;
    begin += c.length;
  }
  std::size_t end = begin;
  for (std::size_t at = begin; at < s.size();) {
    const DecodedCodePoint c = DecodeUtf8(s, at);
    at += c.length;
    if (!c.valid || !IsBlank(c.value)) end = at;
  }
  return s.substr(begin, end - begin);
}

// Blank in some locale: what the reader's trimming may take away.
bool MayBeTrimmed(char32_t c) {
  return IsBlank(c) || IsUnicodeBlank(c);
}

// Compares character by character, ignoring case as the locale knows it; a
// malformed byte matches only the same byte.
bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const DecodedCodePoint x = DecodeUtf8(a, i);
    const DecodedCodePoint y = DecodeUtf8(b, j);
    if (x.valid != y.valid) return false;
    if (x.valid ? Lower(x.value) != Lower(y.value) : a[i] != b[j]) return false;
    i += x.length;
    j += y.length;
  }
  return i == a.size() && j == b.size();
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, eq));
  if (!key.empty() && key.front() == ';') return std::nullopt;  // comment
  return KeyLine{key, Trim(line.substr(eq + 1))};
}

// Index range [begin, end) of the lines inside the named section, if present.
std::optional<std::pair<std::size_t, std::size_t>> FindSection(const IniText& text,
                                                               std::string_view section) {
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    auto name = SectionOf(text.lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < text.lines.size() && !SectionOf(text.lines[end])) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

// The text read as UTF-8: a publisher's file in GBK is converted line by line
// (a line end is never part of a GBK character), before any '[' or ']' is
// looked for, since GBK's second bytes include both.
void ToUtf8(IniText& text) {
  std::string all;
  for (const auto& line : text.lines) all += line + '\n';
  if (IsValidUtf8(all)) return;
  for (auto& line : text.lines) line = GbkToUtf8(line);
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::filesystem::path& file) {
  auto text = Load(file);
  if (!text) return std::string(fallback);
  ToUtf8(*text);
  auto range = FindSection(*text, section);
  if (!range) return std::string(fallback);
  for (std::size_t i = range->first; i < range->second; ++i) {
    auto entry = KeyOf(text->lines[i]);
    if (entry && SameName(entry->key, key)) return RepairUtf8(entry->value);
  }
  return std::string(fallback);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  if (exists && ::access(file.c_str(), W_OK) != 0) return false;  // read-only stays untouched
  IniText text;
  if (exists) {
    auto loaded = Load(file);
    if (!loaded) return false;
    text = std::move(*loaded);
    // A UTF-8 value in a GBK file would turn the whole file into neither: the
    // file becomes UTF-8 first (a GBK character never spans a line end).
    std::string whole;
    for (const std::string& existing : text.lines) whole += existing + '\n';
    if (!IsValidUtf8(whole)) {
      for (std::string& existing : text.lines) existing = GbkToUtf8(existing);
    }
  } else {
    text.endsWithLineEnd = true;
  }
  std::string line(key);
  line += '=';
  line += value;
  auto range = FindSection(text, section);
  if (!range) {
    // An empty last line is the file's final line end, not a line of its own.
    if (!text.lines.empty() && text.lines.back().empty() && text.endsWithLineEnd)
      text.lines.pop_back();
    text.lines.push_back("[" + std::string(section) + "]");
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
    bytes += text.lines[i];
    if (!last || text.endsWithLineEnd) bytes += text.lineEnd;
  }
  // The profile call answers yes or no; why a write failed is not part of it.
  return ReplaceFileAtomically(file, bytes).ok();
}

bool ProfileValueReadsBack(std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  if (value.empty()) return true;
  const ValueEnds ends = EndsOf(value);
  return !MayBeTrimmed(ends.first) && !MayBeTrimmed(ends.last);
}
