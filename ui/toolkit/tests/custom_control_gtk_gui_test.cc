// A custom control type hosting a native widget over its container's area, as
// the web view does: placed and kept at the control's rectangle, shown with
// its page, its presses its own (no caption drag), let go with the window.
#include <gtk/gtk.h>

#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/skin_window_gtk.h"
#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

class NativeBoxUI : public toolkit::Control {
 public:
  NativeBoxUI() : Control("NativeBoxUI") {
    box = gtk_event_box_new();
    g_object_ref_sink(box);
    gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(box, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) {
                       ++static_cast<NativeBoxUI*>(p)->presses;
                       return TRUE;
                     }),
                     this);
  }
  ~NativeBoxUI() override { g_object_unref(box); }
  void OnAttach(toolkit::ControlHost& host) override {
    window = dynamic_cast<toolkit::SkinWindow*>(&host);
    if (window) toolkit::AddNativeChild(*window, *this, box);
    ++attaches;
  }
  void OnDetach() override {
    if (window) toolkit::RemoveNativeChild(*window, box);
    window = nullptr;
    ++detaches;
  }

  GtkWidget* box = nullptr;
  toolkit::SkinWindow* window = nullptr;
  int presses = 0;
  int attaches = 0;
  int detaches = 0;
};

TEST_F(CustomControlGuiTest, NativeChildFollowsItsControlAndTakesItsPresses) {
  toolkit::RegisterControlType("NativeBoxUI", [] { return std::make_unique<NativeBoxUI>(); });
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "custom"));
  toolkit::Control* web = window.FindControl("_WEB_");
  ASSERT_TRUE(web);
  auto made = toolkit::CreateRegisteredControl("NativeBoxUI");
  auto* control = toolkit::As<NativeBoxUI>(made.get());
  ASSERT_TRUE(control);
  web->Add(std::move(made));
  EXPECT_EQ(control->attaches, 1);
  EXPECT_EQ(control->Pos(), web->Pos());  // the only child fills the container

  ShowAt(window, "custom", 40, 30);
  int x = -1, y = -1;
  gtk_widget_translate_coordinates(control->box, GTK_WIDGET(toolkit::GtkHandle(window)), 0, 0, &x,
                                   &y);
  EXPECT_EQ((toolkit::Rect{x, y, x + gtk_widget_get_allocated_width(control->box),
                           y + gtk_widget_get_allocated_height(control->box)}),
            web->Pos());
  EXPECT_TRUE(gtk_widget_get_visible(control->box));

  // (400, 180) lies in the caption strip, but the press belongs to the view.
  toolkit::Rect before = Origin(window);
  Xdotool("mousemove " + std::to_string(before.left + 400) + " " +
          std::to_string(before.top + 180) + " mousedown 1 mousemove " +
          std::to_string(before.left + 450) + " " + std::to_string(before.top + 220) +
          " mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return control->presses == 1; }, 5s));
  PumpFor(200ms);
  EXPECT_EQ(Origin(window), before);

  // Hidden with its container, shown again with it.
  web->SetVisible(false);
  EXPECT_FALSE(gtk_widget_get_visible(control->box));
  web->SetVisible(true);
  EXPECT_TRUE(gtk_widget_get_visible(control->box));

  window.DestroyWindow();
  EXPECT_EQ(control->detaches, 1);
  EXPECT_EQ(gtk_widget_get_parent(control->box), nullptr);
}

}  // namespace
}  // namespace guitest
