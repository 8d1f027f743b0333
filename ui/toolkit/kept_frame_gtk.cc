// A window's frames kept in a picture of its own, for the crash sender to
// read from outside the process (see KeepPaintedFrames).
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "ui/toolkit/painter_cairo.h"
#include "ui/toolkit/window_impl_gtk.h"

namespace toolkit {

struct SkinWindow::Impl::KeptFrame {
  cairo_surface_t* surface = nullptr;
  PaintedFrameRecord record;

  ~KeptFrame() {
    if (surface) cairo_surface_destroy(surface);
  }

  // A picture of size, cleared; a new one when the size changed. The record
  // then names the new pixels before the old ones go.
  cairo_surface_t* Fresh(Size size) {
    if (!surface || cairo_image_surface_get_width(surface) != size.cx ||
        cairo_image_surface_get_height(surface) != size.cy) {
      cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
      if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return nullptr;
      }
      record.width = 0;  // a reader meanwhile sees no frame rather than a torn record
      record.pixels = reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(made));
      record.stride = static_cast<std::uint32_t>(cairo_image_surface_get_stride(made));
      record.height = static_cast<std::uint32_t>(size.cy);
      record.width = static_cast<std::uint32_t>(size.cx);
      if (surface) cairo_surface_destroy(surface);
      surface = made;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
  }
};

SkinWindow::Impl::Impl(SkinWindow& window) : self(window) {}
SkinWindow::Impl::~Impl() = default;

void SkinWindow::Impl::PaintFrame(cairo_t* cr, const LayoutDocument& document) {
  const Size size = document.PlacedSize();
  cairo_surface_t* picture =
      keptFrame && size.cx > 0 && size.cy > 0 ? keptFrame->Fresh(size) : nullptr;
  if (!picture) {
    PaintWindow(cr, document);
    return;
  }
  cairo_t* offscreen = cairo_create(picture);
  PaintWindow(offscreen, document);
  cairo_destroy(offscreen);
  cairo_surface_flush(picture);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
}

const PaintedFrameRecord* KeepPaintedFrames(SkinWindow& window) {
  SkinWindow::Impl& impl = window.Internals();
  if (!impl.keptFrame) {
    impl.keptFrame = std::make_unique<SkinWindow::Impl::KeptFrame>();
    if (impl.canvas) gtk_widget_queue_draw(impl.canvas);
  }
  return &impl.keptFrame->record;
}

}  // namespace toolkit
