#include "ui/toolkit/gdiplus_session_win32.h"

#include <mutex>

#include "ui/toolkit/gdiplus_headers_win32.h"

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
