#include "ui/toolkit/skin_window_gtk.h"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ui/toolkit/control_follow.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/modal_loops_gtk.h"
#include "ui/toolkit/painter_cairo.h"
#include "ui/toolkit/window_impl_gtk.h"

namespace toolkit {
namespace {

// The skin is the whole window, its frame included. GTK tells a Wayland
// compositor that an undecorated window wants the compositor's frame, and
// compositors that draw frames (sway, KWin) then put a title bar above the
// skin. Said after GTK's own realize, before the window maps: we decorate.
void ClaimTheFrame(GtkWidget* window, gpointer) {
  GdkWindow* gdk = gtk_widget_get_window(window);
  if (gdk && GDK_IS_WAYLAND_WINDOW(gdk)) gdk_wayland_window_announce_csd(gdk);
}

Rect WorkAreaFor(GtkWidget* window) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = nullptr;
  if (window && gtk_widget_get_window(window)) {
    monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(window));
  }
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

// Outside a shaped window the screen shows whatever lies below; leave those
// pixels transparent in a snapshot, as the layout paints them.
void MaskOutsideShape(GdkPixbuf* pixels, const LayoutDocument& document) {
  Size size = document.PlacedSize();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(surface);
  PaintWindow(cr, document);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* painted = cairo_image_surface_get_data(surface);
  int paintedStride = cairo_image_surface_get_stride(surface);
  guchar* out = gdk_pixbuf_get_pixels(pixels);
  int stride = gdk_pixbuf_get_rowstride(pixels);
  int width = std::min(size.cx, gdk_pixbuf_get_width(pixels));
  int height = std::min(size.cy, gdk_pixbuf_get_height(pixels));
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(painted + static_cast<std::ptrdiff_t>(y) *
                                                                     paintedStride);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) < 128) out[y * stride + x * 4 + 3] = 0;
    }
  }
  cairo_surface_destroy(surface);
}

}  // namespace

SkinWindow::SkinWindow() : impl_(std::make_unique<Impl>(*this)) {}

SkinWindow::~SkinWindow() {
  if (impl_->window) {
    impl_->inDestructor = true;
    gtk_widget_destroy(impl_->window);
  }
}

bool SkinWindow::BuildWindow(std::string_view title, Size size) {
  impl_->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(impl_->window);
  gtk_window_set_title(win, std::string(title).c_str());
  gtk_window_set_role(win, GetWindowClassName().c_str());
  gtk_widget_set_name(impl_->window, GetWindowClassName().c_str());
  gtk_window_set_decorated(win, FALSE);
  g_signal_connect_after(impl_->window, "realize", G_CALLBACK(ClaimTheFrame), nullptr);
  gtk_window_set_resizable(win, FALSE);
  gtk_widget_set_app_paintable(impl_->window, TRUE);
  if (owner_ && owner_->impl_->window) {
    gtk_window_set_transient_for(win, GTK_WINDOW(owner_->impl_->window));
    gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_DIALOG);
  }
  GdkScreen* screen = gtk_widget_get_screen(impl_->window);
  if (document_->Window().transparent && gdk_screen_is_composited(screen)) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
      gtk_widget_set_visual(impl_->window, visual);
      impl_->rgba = true;
    }
  }

  impl_->overlay = gtk_overlay_new();
  impl_->canvas = gtk_drawing_area_new();
  gtk_widget_set_size_request(impl_->canvas, size.cx, size.cy);
  gtk_widget_set_can_focus(impl_->canvas, TRUE);
  gtk_widget_add_events(impl_->canvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                           GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_container_add(GTK_CONTAINER(impl_->overlay), impl_->canvas);
  gtk_container_add(GTK_CONTAINER(impl_->window), impl_->overlay);
  gtk_widget_show(impl_->canvas);
  gtk_widget_show(impl_->overlay);
  // The window starts without a focused edit (GTK would select the first one).
  gtk_window_set_focus(win, impl_->canvas);
  impl_->ConnectSignals();

  document_->Root()->AttachTree(this);
  impl_->CreateBuiltInNatives(*document_->Root());
  impl_->PlaceNatives();
  impl_->UpdateShape();
  return true;
}

void SkinWindow::HandleDestroyed() {
  if (link_) detail::KillWindowLink(*link_);
  impl_->StopTimers();
  impl_->hot = impl_->pushed = nullptr;
  if (document_ && document_->Root()) document_->Root()->DetachTree();
  while (!impl_->natives.empty()) impl_->DropNative(impl_->natives.size() - 1);
  impl_->window = nullptr;
  impl_->overlay = impl_->canvas = nullptr;
  if (impl_->modalLoop) g_main_loop_quit(impl_->modalLoop);
  if (!impl_->inDestructor) OnFinalMessage();  // may delete this
}

bool SkinWindow::IsWindow() const {
  return impl_->window != nullptr;
}

GtkWindow* GtkHandle(const SkinWindow& window) {
  GtkWidget* widget = window.Internals().window;
  return widget ? GTK_WINDOW(widget) : nullptr;
}

Rect SkinWindow::WorkArea() const {
  return WorkAreaFor(owner_ && owner_->impl_->window ? owner_->impl_->window : impl_->window);
}

void SkinWindow::MoveWindow(int x, int y) {
  if (impl_->window) gtk_window_move(GTK_WINDOW(impl_->window), x, y);
}

Rect SkinWindow::WindowRect() const {
  if (!impl_->window) return {};
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(impl_->window), &x, &y);
  Size size = document_->PlacedSize();
  return {x, y, x + size.cx, y + size.cy};
}

void SkinWindow::ShowWindow(bool show, bool activate) {
  if (!impl_->window) return;
  if (!show) {
    gtk_widget_hide(impl_->window);
    return;
  }
  gtk_widget_show(impl_->window);
  if (activate) gtk_window_present(GTK_WINDOW(impl_->window));
}

void SkinWindow::RunModal() {
  gtk_window_set_modal(GTK_WINDOW(impl_->window), TRUE);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  impl_->modalLoop = loop;
  RunModalLoop(loop);
  g_main_loop_unref(loop);
  impl_->modalLoop = nullptr;
}

void SkinWindow::BringToFront() {
  if (impl_->window) gtk_window_present(GTK_WINDOW(impl_->window));
}

void SkinWindow::DestroyWindow() {
  if (impl_->window) gtk_widget_destroy(impl_->window);
}

void SkinWindow::Minimize() {
  if (impl_->window) gtk_window_iconify(GTK_WINDOW(impl_->window));
}

void SkinWindow::QueueAfterPaint(std::function<void()> task) {
  impl_->afterPaint.push_back(std::move(task));
  gtk_widget_queue_draw(impl_->canvas);
}

void SkinWindow::EnableWindow(bool enable) {
  enabled_ = enable;
  if (!enable) impl_->ClearPointerState(nullptr);
}

void SkinWindow::SetTitle(std::string_view title) {
  if (impl_->window) gtk_window_set_title(GTK_WINDOW(impl_->window), std::string(title).c_str());
}

// ---- ControlHost ----

void SkinWindow::InvalidateControl(Control& control) {
  if (!impl_->canvas) return;
  const Rect& r = control.Pos();
  if (r.Empty()) return;
  gtk_widget_queue_draw_area(impl_->canvas, r.left, r.top, r.Width(), r.Height());
}

void SkinWindow::LayoutChanged() {
  if (!impl_->window) return;
  document_->Place(document_->PlacedSize());
  impl_->CreateBuiltInNatives(*document_->Root());
  impl_->PlaceNatives();
  gtk_widget_queue_draw(impl_->canvas);
}

void SkinWindow::ControlChanged(Control& control) {
  if (!impl_->window) return;
  FollowControlChange(*impl_, control);
  InvalidateControl(control);
}

void SkinWindow::ControlDetached(Control& control) {
  ForgetControl(*impl_, control);
}

// ---- native children ----

void AddNativeChild(SkinWindow& window, Control& anchor, GtkWidget* widget) {
  SkinWindow::Impl& impl = window.Internals();
  if (!impl.window || !widget) return;
  g_object_ref_sink(widget);
  gtk_widget_set_halign(widget, GTK_ALIGN_FILL);
  gtk_widget_set_valign(widget, GTK_ALIGN_FILL);
  gtk_overlay_add_overlay(GTK_OVERLAY(impl.overlay), widget);
  impl.natives.push_back(NativeChild{&anchor, widget, false, {}});
  impl.PlaceNatives();
}

void RemoveNativeChild(SkinWindow& window, GtkWidget* widget) {
  SkinWindow::Impl& impl = window.Internals();
  for (std::size_t i = 0; i < impl.natives.size(); ++i) {
    if (impl.natives[i].widget == widget) {
      impl.DropNative(i);
      return;
    }
  }
}

bool SkinWindow::SnapshotToPng(const std::string& file) {
  if (!impl_->window) return false;
  Size size = document_->PlacedSize();
  GdkWindow* gdkWindow = gtk_widget_get_window(impl_->window);
  if (gdkWindow && gtk_widget_get_mapped(impl_->window)) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
    if (GdkPixbuf* screen = gdk_pixbuf_get_from_window(gdkWindow, 0, 0, size.cx, size.cy)) {
      GdkPixbuf* pixels = gdk_pixbuf_add_alpha(screen, FALSE, 0, 0, 0);
      g_object_unref(screen);
      if (impl_->shaped) MaskOutsideShape(pixels, *document_);
      gboolean saved = gdk_pixbuf_save(pixels, file.c_str(), "png", nullptr, nullptr);
      g_object_unref(pixels);
      return saved;
    }
  }
  // Not on screen: paint the layout alone.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(surface);
  PaintWindow(cr, *document_);
  cairo_destroy(cr);
  bool saved = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return saved;
}

}  // namespace toolkit
