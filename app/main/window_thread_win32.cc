#include <objbase.h>
#include <windows.h>

#include "app/main/window_thread.h"
#include "base/core/text.h"

namespace {

constexpr UINT kTitleResource = 103;
constexpr int kTitleCapacity = 260;
// What the window is called should the resource be missing from the image.
constexpr char kFallbackTitle[] = "DownLoader";

}  // namespace

std::string DownloaderWindowTitle() {
  wchar_t title[kTitleCapacity] = {};
  const int length =
      ::LoadStringW(::GetModuleHandleW(nullptr), kTitleResource, title, kTitleCapacity);
  if (length <= 0) return kFallbackTitle;
  return WideToUtf8(std::wstring(title, static_cast<std::size_t>(length)));
}

// A single-threaded apartment: the shell's folder dialog, IShellLink and the
// web view's OLE control all live on this thread.
bool EnterWindowThreadServices() {
  return SUCCEEDED(::CoInitialize(nullptr));
}

void LeaveWindowThreadServices() {
  ::CoUninitialize();
}
