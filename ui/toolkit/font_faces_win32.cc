#include "ui/toolkit/font_faces_win32.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "base/core/text.h"
#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/skin_window_win32.h"

namespace toolkit {
namespace {

constexpr const wchar_t* kFallbacks[] = {L"Microsoft YaHei", L"微软雅黑", L"Noto Sans CJK SC"};

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *FromWord<bool*>(found) = true;
  return 0;  // one is enough
}

}  // namespace

bool IsFaceInstalled(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

bool IsLightFace(const LayoutFont& font) {
  return font.face.ends_with(" Light");
}

std::wstring ResolveFontFace(const LayoutFont& font) {
  static std::mutex lock;
  static std::map<std::string, std::wstring> known;
  std::lock_guard guard(lock);
  if (auto it = known.find(font.face); it != known.end()) return it->second;
  std::vector<std::wstring> candidates{Utf8ToWide(font.face)};
  if (IsLightFace(font)) {
    candidates.push_back(Utf8ToWide(font.face.substr(0, font.face.size() - 6)));
  }
  candidates.insert(candidates.end(), std::begin(kFallbacks), std::end(kFallbacks));
  std::wstring chosen;
  for (const auto& face : candidates) {
    if (IsFaceInstalled(face)) {
      chosen = face;
      break;
    }
  }
  if (chosen.empty()) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      chosen = metrics.lfMessageFont.lfFaceName;
    }
  }
  known.emplace(font.face, chosen);
  return chosen;
}

HFONT CreateLayoutFontHandle(const LayoutFont& layoutFont) {
  LOGFONTW font{};
  font.lfHeight = -FontPixelHeight(layoutFont);
  font.lfWeight = layoutFont.bold ? FW_BOLD : IsLightFace(layoutFont) ? FW_LIGHT : FW_NORMAL;
  font.lfItalic = layoutFont.italic ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  ResolveFontFace(layoutFont).copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

double DpiScale() {
  HDC dc = GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

int FontPixelHeight(const LayoutFont& font) {
  return std::max(1, static_cast<int>(std::lround(font.size * DpiScale())));
}

}  // namespace toolkit
