// Internals of SkinWindow shared by its Win32 source files: the layered
// window, its picture, the native children and the pointer state.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "ui/toolkit/skin_window_win32.h"

namespace toolkit {

// A native window kept over a control: a borderless popup owned by the skin
// window (host) holding the native control (child).
struct NativeChild {
  Control* anchor = nullptr;
  HWND host = nullptr;
  HWND child = nullptr;
  bool builtIn = false;   // an edit's EDIT or a combo's COMBOBOX, made by the window
  HFONT font = nullptr;   // built-in only, owned
  HBRUSH back = nullptr;  // built-in only, owned
  COLORREF backColor = 0;
  COLORREF textColor = 0;
};

// The window's picture: a top-down 32-bit premultiplied DIB section.
struct Frame {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  void* pixels = nullptr;
  Size size;
  ~Frame();
  bool Ensure(Size wanted);
};

struct SkinWindow::Impl {
  explicit Impl(SkinWindow& window) : self(window) {}

  SkinWindow& self;
  HWND window = nullptr;  // null until built and once gone
  std::vector<NativeChild> natives;
  Control* hot = nullptr;
  Control* pushed = nullptr;
  bool trackingLeave = false;
  bool paintQueued = false;
  bool inDestructor = false;
  bool syncing = false;  // control -> native updates in progress
  bool modalRunning = false;
  Frame frame;
  std::vector<std::function<void()>> afterPaint;  // AfterNextPaint tasks
  std::map<unsigned, std::function<void()>> timers;

  // window_proc_win32.cc
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ClearPointerState(Control* gone);
  // window_paint_win32.cc
  void RequestPaint();
  // Paints the whole picture and hands it to the window; then queues the
  // AfterNextPaint tasks.
  void PaintNow();
  // native_controls_win32.cc
  void CreateBuiltInNatives(Control& control);
  void SyncNative(NativeChild& native);
  void PlaceNatives();
  void EnableNatives(bool enable);
  NativeChild* FindNative(HWND child);
  void DropNative(std::size_t index);
};

}  // namespace toolkit
