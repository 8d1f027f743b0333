// The window's picture: every frame is painted whole into a premultiplied
// 32-bit DIB and handed to the layered window with UpdateLayeredWindow.
// Changes only ask for a frame; one posted message paints them together.
#include <cstring>

#include "base/core/text.h"
#include "ui/toolkit/painter_gdiplus.h"
#include "ui/toolkit/window_impl_win32.h"
#include "ui/toolkit/window_messages_win32.h"

namespace toolkit {

Frame::~Frame() {
  if (dc) {
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (bitmap) DeleteObject(bitmap);
}

bool Frame::Ensure(Size wanted) {
  if (bitmap && size == wanted) return true;
  if (!dc) {
    dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    previous = GetCurrentObject(dc, OBJ_BITMAP);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = wanted.cx;
  info.bmiHeader.biHeight = -wanted.cy;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!made) return false;
  SelectObject(dc, made);
  if (bitmap) DeleteObject(bitmap);
  bitmap = made;
  pixels = bits;
  size = wanted;
  return true;
}

void SkinWindow::Impl::RequestPaint() {
  if (!window || paintQueued) return;
  paintQueued = PostMessageW(window, kPaintMessage, 0, 0) != 0;
}

void SkinWindow::Impl::PaintNow() {
  LayoutDocument* doc = self.Document();
  if (!window || !doc || !doc->Root()) return;
  Size size = doc->PlacedSize();
  if (size.cx <= 0 || size.cy <= 0 || !frame.Ensure(size)) return;
  std::memset(frame.pixels, 0, static_cast<std::size_t>(size.cx) * size.cy * 4);
  PaintWindowPixels(*doc, frame.pixels, size);

  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  POINT origin{0, 0};
  SIZE extent{size.cx, size.cy};
  DWORD flags = doc->Window().transparent ? ULW_ALPHA : ULW_OPAQUE;
  HDC screen = GetDC(nullptr);
  UpdateLayeredWindow(window, screen, nullptr, &extent, frame.dc, &origin, 0, &blend, flags);
  ReleaseDC(nullptr, screen);
  GdiFlush();

  if (!afterPaint.empty() && IsWindowVisible(window)) {
    // Posted: the tasks run after this frame has been handed over.
    self.Handle().Post([tasks = std::move(afterPaint)] {
      for (const auto& task : tasks) task();
    });
    afterPaint.clear();
  }
}

bool SkinWindow::SnapshotToPng(const std::string& file) {
  if (!impl_->window || !document_->Root()) return false;
  return SaveWindowPng(*document_, Utf8ToWide(file));
}

}  // namespace toolkit
