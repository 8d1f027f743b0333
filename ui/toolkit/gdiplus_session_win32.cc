#include "ui/toolkit/gdiplus_session_win32.h"

#include <windows.h>
// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <gdiplus.h>
#include <objidl.h>

#include <mutex>

namespace toolkit {
namespace {

std::mutex g_lock;
ULONG_PTR g_token = 0;

}  // namespace

bool StartGdiplus() {
  std::lock_guard guard(g_lock);
  if (g_token) return true;
  Gdiplus::GdiplusStartupInput input;
  return Gdiplus::GdiplusStartup(&g_token, &input, nullptr) == Gdiplus::Ok;
}

void StopGdiplus() {
  std::lock_guard guard(g_lock);
  if (!g_token) return;
  Gdiplus::GdiplusShutdown(g_token);
  g_token = 0;
}

}  // namespace toolkit
