// Internals of SkinWindow shared by its source files: the GTK widgets, the
// native children and the pointer state.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/skin_window_gtk.h"

namespace toolkit {

struct NativeChild {
  Control* anchor = nullptr;
  GtkWidget* widget = nullptr;  // referenced while listed
  bool builtIn = false;         // an edit's entry or a combo's box, made by the window
  std::string styleName;        // CSS name of a built-in widget
};

struct SkinWindow::Impl {
  // Both in kept_frame_gtk.cc, where KeptFrame is known.
  explicit Impl(SkinWindow& window);
  ~Impl();

  SkinWindow& self;
  GtkWidget* window = nullptr;  // the top-level window; null until built and once gone
  GtkWidget* overlay = nullptr;
  GtkWidget* canvas = nullptr;
  std::vector<NativeChild> natives;
  Control* hot = nullptr;
  Control* pushed = nullptr;
  bool rgba = false;
  bool shaped = false;
  bool inDestructor = false;
  bool syncing = false;  // control -> widget updates in progress
  GMainLoop* modalLoop = nullptr;
  std::vector<std::function<void()>> afterPaint;  // AfterNextPaint tasks
  // Set by KeepPaintedFrames: each frame is painted here first.
  struct KeptFrame;
  std::unique_ptr<KeptFrame> keptFrame;
  struct Timer {
    guint source = 0;
    std::function<void()> task;
  };
  std::map<unsigned, Timer> timers;

  // window_input.cc
  void ConnectSignals();
  void UpdateShape();
  void ClearPointerState(Control* gone);
  // window_timers_gtk.cc
  void StopTimers();
  // kept_frame_gtk.cc: paints the document into cr, through the kept frame
  // when there is one.
  void PaintFrame(cairo_t* cr, const LayoutDocument& document);
  // native_controls.cc
  void CreateBuiltInNatives(Control& control);
  void SyncNative(NativeChild& native);
  void PlaceNatives();
  NativeChild* FindNative(GtkWidget* widget);
  void DropNative(std::size_t index);
};

}  // namespace toolkit
