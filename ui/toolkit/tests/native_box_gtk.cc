// The test's native box on GTK: an event box painting itself red.
#include <gtk/gtk.h>

#include "ui/toolkit/skin_window_gtk.h"
#include "ui/toolkit/tests/gui_driver.h"
#include "ui/toolkit/tests/native_box.h"

namespace guitest {

struct NativeBox::Native {
  GtkWidget* box = nullptr;
};

NativeBox::NativeBox() : native_(std::make_unique<Native>()) {
  GtkWidget* box = gtk_event_box_new();
  native_->box = box;
  g_object_ref_sink(box);
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(box, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) {
                     ++static_cast<NativeBox*>(p)->presses_;
                     return TRUE;
                   }),
                   this);
  g_signal_connect(box, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) {
                     cairo_set_source_rgb(cr, 0xE0 / 255.0, 0x20 / 255.0, 0x20 / 255.0);
                     cairo_paint(cr);
                     return TRUE;
                   }),
                   nullptr);
}

NativeBox::~NativeBox() {
  g_object_unref(native_->box);
}

void NativeBox::AddTo(toolkit::SkinWindow& window, toolkit::Control& anchor) {
  toolkit::AddNativeChild(window, anchor, native_->box);
}

void NativeBox::RemoveFrom(toolkit::SkinWindow& window) {
  toolkit::RemoveNativeChild(window, native_->box);
}

toolkit::Rect NativeBox::Placed(const toolkit::SkinWindow& window) const {
  int x = -1, y = -1;
  gtk_widget_translate_coordinates(native_->box, GTK_WIDGET(toolkit::GtkHandle(window)), 0, 0, &x,
                                   &y);
  toolkit::Rect at = Origin(window);
  x += at.left;
  y += at.top;
  return {x, y, x + gtk_widget_get_allocated_width(native_->box),
          y + gtk_widget_get_allocated_height(native_->box)};
}

bool NativeBox::Visible() const {
  return gtk_widget_get_visible(native_->box);
}

bool NativeBox::Released() const {
  return gtk_widget_get_parent(native_->box) == nullptr;
}

}  // namespace guitest
