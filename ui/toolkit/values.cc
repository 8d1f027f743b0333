#include "ui/toolkit/values.h"

#include <charconv>
#include <vector>

namespace toolkit {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Comma-separated integers; nothing when any field is not a whole number.
std::optional<std::vector<int>> ParseInts(std::string_view text) {
  std::vector<int> values;
  while (true) {
    std::size_t comma = text.find(',');
    auto field = Trim(text.substr(0, comma));
    auto value = ParseInt(field);
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return values;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<Size> ParseSize(std::string_view text) {
  auto values = ParseInts(text);
  if (!values || values->size() != 2) return std::nullopt;
  return Size{(*values)[0], (*values)[1]};
}

std::optional<Rect> ParseRect(std::string_view text) {
  auto values = ParseInts(text);
  if (!values || values->size() != 4) return std::nullopt;
  return Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<Argb> ParseColor(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 8 && text.size() != 6) return std::nullopt;
  Argb value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (text.size() == 6) value |= 0xFF000000u;  // "#RRGGBB" means opaque
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::string NormalizeArchivePath(std::string_view path) {
  std::string out(Trim(path));
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  while (!out.empty() && out.front() == '/') out.erase(out.begin());
  return out;
}

std::optional<ImageRef> ParseImage(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.find('=') == std::string_view::npos || text.find('\'') == std::string_view::npos) {
    return ImageRef{NormalizeArchivePath(text), std::nullopt, std::nullopt};
  }
  // Option form: key='value' pairs separated by blanks.
  ImageRef image;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t eq = text.find('=', at);
    if (eq == std::string_view::npos) break;
    auto key = Trim(text.substr(at, eq - at));
    std::size_t open = text.find('\'', eq);
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t close = text.find('\'', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    auto value = text.substr(open + 1, close - open - 1);
    if (key == "file") {
      image.file = NormalizeArchivePath(value);
    } else if (key == "dest") {
      image.dest = ParseRect(value);
      if (!image.dest) return std::nullopt;
    } else if (key == "source") {
      image.source = ParseRect(value);
      if (!image.source) return std::nullopt;
    }
    at = close + 1;
  }
  if (image.file.empty()) return std::nullopt;
  return image;
}

}  // namespace toolkit
