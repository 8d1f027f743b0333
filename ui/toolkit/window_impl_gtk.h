// Internals of SkinWindow shared by its source files: the GTK widgets, the
// native children and the pointer state.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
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
  explicit Impl(SkinWindow& window) : self(window) {}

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
  // native_controls.cc
  void CreateBuiltInNatives(Control& control);
  void SyncNative(NativeChild& native);
  void PlaceNatives();
  NativeChild* FindNative(GtkWidget* widget);
  void DropNative(std::size_t index);
};

}  // namespace toolkit
