#include "ui/dialogs/program_icon_win32.h"

#include <mutex>
#include <string>

#include "ui/toolkit/skin_resources.h"

namespace dialogs {
namespace {

constexpr char kSkinIconImage[] = "skin/downloader/icon.png";

HICON FromResource(int width, int height) {
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON, width,
                                         height, LR_SHARED));
}

// Windows takes a PNG as icon image data since Vista, alpha included.
HICON FromSkin(int width, int height) {
  Result<std::string> png = toolkit::SkinResources::Instance().Read(kSkinIconImage);
  if (!png || png->empty()) return nullptr;
  constexpr DWORD kIconFormatVersion = 0x00030000;
  return ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(png->data()),
                                    static_cast<DWORD>(png->size()), TRUE, kIconFormatVersion,
                                    width, height, LR_DEFAULTCOLOR);
}

HICON Load(bool small) {
  const int width = ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  const int height = ::GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
  if (HICON icon = FromResource(width, height)) return icon;
  return FromSkin(width, height);
}

}  // namespace

HICON ProgramIcon(WPARAM which) {
  // A skin icon is only made once one could be read: asked before the skin
  // is set, the next call tries again.
  static std::mutex lock;
  static HICON big = nullptr;
  static HICON small = nullptr;
  const std::lock_guard<std::mutex> hold(lock);
  HICON& icon = which == ICON_SMALL ? small : big;
  if (!icon) icon = Load(which == ICON_SMALL);
  return icon;
}

}  // namespace dialogs
