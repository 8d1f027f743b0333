// Painting and pointer input of a skinned window: hot and pushed states, the
// click on release over the pressed control, caption dragging, Escape and the
// window manager's close request.
#include <gdk/gdkkeysyms.h>

#include "ui/toolkit/painter_cairo.h"
#include "ui/toolkit/pointer_rules.h"
#include "ui/toolkit/window_impl_gtk.h"

namespace toolkit {
namespace {

using Impl = SkinWindow::Impl;

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  LayoutDocument* doc = impl->self.Document();
  if (!doc || !doc->Root()) return FALSE;
  if (impl->rgba) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  impl->PaintFrame(cr, *doc);
  if (!impl->afterPaint.empty()) {
    // Posted: the task runs after this frame has been flushed to the server.
    impl->self.Handle().Post([tasks = std::move(impl->afterPaint)] {
      for (const auto& task : tasks) task();
    });
    impl->afterPaint.clear();
  }
  return TRUE;
}

void TrackPointer(Impl* impl, int x, int y) {
  FollowPointer(impl->self.Document(), impl->hot, impl->pushed, x, y);
}

gboolean OnPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return TRUE;
  if (!impl->self.IsWindowEnabled()) return TRUE;
  LayoutDocument* doc = impl->self.Document();
  int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  gtk_widget_grab_focus(widget);
  if (doc->IsDragPoint(x, y)) {
    gtk_window_begin_move_drag(GTK_WINDOW(impl->window), static_cast<int>(event->button),
                               static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                               event->time);
    return TRUE;
  }
  Control* target = doc->ControlAt(x, y);
  if (!Interactive(target)) return TRUE;
  impl->pushed = target;
  TrackPointer(impl, x, y);
  return TRUE;
}

gboolean OnRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (event->button != 1 || !impl->pushed) return TRUE;
  Control* pushed = impl->pushed;
  int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  bool over = impl->self.Document()->ControlAt(x, y) == pushed;
  SetStateBit(pushed, kStatePushed, false);
  impl->pushed = nullptr;
  TrackPointer(impl, x, y);
  if (over && Interactive(pushed) && impl->self.IsWindowEnabled()) {
    ClickControl(impl->self, *pushed);  // the window may be gone afterwards
  }
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (!impl->self.IsWindowEnabled()) return TRUE;
  TrackPointer(impl, static_cast<int>(event->x), static_cast<int>(event->y));
  return TRUE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing*, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (!impl->pushed) TrackPointer(impl, -1, -1);
  return FALSE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  return event->keyval == GDK_KEY_Escape && impl->self.SwallowsEscape();
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  impl->self.OnCloseRequest();
  return TRUE;  // the window's own close path decides
}

gboolean OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  NativeChild* native = impl->FindNative(widget);
  if (!native || !native->anchor) return FALSE;
  Rect r = native->anchor->Pos();
  if (native->builtIn) r = r.Deflate(native->anchor->BorderSize());
  allocation->x = r.left;
  allocation->y = r.top;
  allocation->width = std::max(1, r.Width());
  allocation->height = std::max(1, r.Height());
  return TRUE;
}

}  // namespace

// GTK's destroy signal reaches the window object through this friend hook.
struct DestroyHook {
  static void OnDestroy(GtkWidget*, gpointer data) {
    static_cast<Impl*>(data)->self.HandleDestroyed();
  }
};

void Impl::ConnectSignals() {
  g_signal_connect(canvas, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(canvas, "button-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(canvas, "button-release-event", G_CALLBACK(OnRelease), this);
  g_signal_connect(canvas, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(canvas, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(overlay, "get-child-position", G_CALLBACK(OnChildPosition), this);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(DestroyHook::OnDestroy), this);
}

// Without a compositor alpha cannot reach the screen: cut the window to what
// the layout paints instead, so transparent corners and rows are not black.
void Impl::UpdateShape() {
  LayoutDocument* doc = self.Document();
  if (rgba || !doc->Window().transparent) return;
  Size size = doc->PlacedSize();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(surface);
  PaintWindow(cr, *doc);
  cairo_destroy(cr);
  cairo_region_t* region = gdk_cairo_region_create_from_surface(surface);
  gtk_widget_shape_combine_region(window, region);
  cairo_region_destroy(region);
  cairo_surface_destroy(surface);
  shaped = true;
}

void Impl::ClearPointerState(Control* gone) {
  DropPointerStates(hot, pushed, gone);
}

}  // namespace toolkit
