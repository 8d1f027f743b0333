// A skinned window: an undecorated top-level window that shows a layout from the
// skin, paints it itself and turns pointer input into notifications.
//
// A window class derives from SkinWindow, names its layout and class name,
// binds its click table in InitWindow (or its constructor) and overrides the
// close request when the window manager's close must take its own path.
//
//   class CDlgExample : public toolkit::SkinWindow {
//     std::string GetWindowClassName() const override { return "_EXAMPLE_"; }
//     std::string GetSkinFile() const override { return "example.xml"; }
//     void InitWindow() override { Clicks().Bind("btnOK", [this] { Close(1); }); }
//   };
//   CDlgExample dlg;  dlg.Create(&owner, "title");  dlg.CenterWindow();
//   int result = dlg.ShowModal();
//
// Input rules: a press in the layout's caption area over static controls
// drags the window; buttons, options, edits, combos, progress bars and custom
// controls get their presses. "click" fires when press and release are over
// the same enabled control. Edits and combos are native widgets kept over
// their controls' rectangles; custom controls can place native widgets the same
// way (AddNativeChild in skin_window_gtk.h, skin_window_win32.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/painted_frame.h"
#include "ui/toolkit/click_table.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/layout_document.h"
#include "ui/toolkit/window_handle.h"

namespace toolkit {

// A notification from a control to its window.
struct Notification {
  std::string type;  // "click", "selectchanged" (option), "itemselect" (combo), "textchanged"
  Control* sender = nullptr;
};

class SkinWindow : public ControlHost {
 public:
  SkinWindow();
  ~SkinWindow() override;
  SkinWindow(const SkinWindow&) = delete;
  SkinWindow& operator=(const SkinWindow&) = delete;

  // ---- what a window class says about itself ----
  virtual std::string GetWindowClassName() const = 0;
  virtual std::string GetSkinFile() const = 0;
  // Runs once the layout is built and placed, before Create returns.
  virtual void InitWindow() {}
  // Every notification; the default dispatches "click" through the click table.
  virtual void Notify(const Notification& notification);
  // The window manager's close request (close button of a panel, Alt+F4).
  // The default closes with result 0; the main window routes it to its own
  // close path.
  virtual void OnCloseRequest() { Close(0); }
  // The window has been destroyed; a window that is not run modally may
  // delete itself here (a modal one is deleted by whoever ran it).
  virtual void OnFinalMessage() {}
  // Escape is swallowed in owned windows (dialogs) so it never closes them.
  virtual bool SwallowsEscape() const { return owner_ != nullptr; }

  // ---- life ----
  // Loads the layout from the skin and builds the window (hidden), owned by
  // owner when given. A layout that cannot be loaded shows the box
  // "加载资源文件失败：<file>" (caption "Duilib", error icon) and ends the
  // process with exit code 1.
  bool Create(SkinWindow* owner, std::string_view title);
  bool IsWindow() const;
  // For tests of a window's logic without a display: loads and places the
  // layout and runs InitWindow, but makes no window (false, and no box, when
  // the layout cannot be loaded). Clicks can then be driven through Clicks();
  // Close only records its result.
  bool LoadLayout();
  // The result of the last close request (0 before any).
  int ModalResult() const;
  // Centres over the owner (else the screen), kept inside the work area of
  // the monitor.
  void CenterWindow();
  void ShowWindow(bool show = true, bool activate = true);
  // Shows the window, disables the owner and runs a nested loop until the
  // window is gone; returns the result of the close request (0 when the
  // window went without one). The owner is enabled and focused again after.
  int ShowModal();
  // Posts a close request: the window is destroyed by it, and a modal loop
  // returns result.
  void Close(int result = 0);
  // Destroys at once (no close request).
  void DestroyWindow();
  void Minimize();
  // Runs task once on the window thread after the window's next paint has been
  // handed to the X server: the first paint when the window is not shown yet.
  // Work that can wait (a web page) thus never delays what the player sees
  // first. Without a window (LoadLayout) the task runs at once.
  void AfterNextPaint(std::function<void()> task);
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return enabled_; }
  void SetTitle(std::string_view title);
  // Window position on screen and size.
  Rect WindowRect() const;
  void MoveWindow(int x, int y);

  // ---- timers ----
  // Runs task on the window thread every period until KillTimer(id) or the
  // window goes; setting an id again replaces its task and period. False
  // without a window.
  bool SetTimer(unsigned id, std::chrono::milliseconds period, std::function<void()> task);
  void KillTimer(unsigned id);

  // ---- layout ----
  LayoutDocument* Document() const { return document_.get(); }
  // Named control of the layout, or null. Once the layout is loaded, a name
  // it lacks is reported through ReportMissingControl (missing_control.h).
  Control* FindControl(std::string_view name) const;
  // The same as one kind (Label, Edit, Option, ...): a control of another
  // kind is reported like a missing one.
  template <class Kind>
  Kind* FindControl(std::string_view name) const {
    Control* control = FindControl(name);
    auto* typed = As<Kind>(control);
    if (control && !typed) ReportWrongKind(name);
    return typed;
  }
  // Whether the layout has the named control; a question, so nothing is
  // reported when it has not.
  bool HasControl(std::string_view name) const;
  ClickTable& Clicks() { return clicks_; }
  SkinWindow* Owner() const { return owner_; }

  // ---- other threads ----
  WindowHandle Handle() const { return WindowHandle(link_); }

  // ---- ControlHost ----
  void InvalidateControl(Control& control) override;
  void LayoutChanged() override;
  void ControlChanged(Control& control) override;
  void ControlDetached(Control& control) override;

  // For tests and the preview tool: paints the whole window into a PNG file.
  bool SnapshotToPng(const std::string& file);

  // The platform's window behind it (window_impl_gtk.h, skin_window_gtk.h;
  // window_impl_win32.h, skin_window_win32.h).
  struct Impl;
  Impl& Internals() const { return *impl_; }

 private:
  friend struct Impl;
  friend struct DestroyHook;

  // The platform's steps (skin_window_gtk.cc, skin_window_win32.cc).
  // Makes the window for the placed layout, size big.
  bool BuildWindow(std::string_view title, Size size);
  // The nested loop of ShowModal: returns once the window is gone.
  void RunModal();
  // Brings the window to the front with the keyboard.
  void BringToFront();
  // Keeps task for the window's next paint and asks for one.
  void QueueAfterPaint(std::function<void()> task);
  // The work area of the monitor showing the owner, else this window (empty
  // when unknown).
  Rect WorkArea() const;

  void ReportWrongKind(std::string_view name) const;
  void HandleDestroyed();
  // After a dialog: the window takes input again and comes to the front.
  void Reactivate();

  SkinWindow* owner_ = nullptr;
  std::unique_ptr<LayoutDocument> document_;
  ClickTable clicks_;
  std::unique_ptr<Impl> impl_;
  bool enabled_ = true;
  int modalResult_ = 0;
  std::shared_ptr<detail::WindowLink> link_;
};

// From now on window paints each frame into a picture kept in this process
// (its layout's paint, without the native children over it) and returns the
// record that says where it is, for the crash sender to read from outside.
// Nothing where the platform lets another process picture the window itself
// (Windows).
const PaintedFrameRecord* KeepPaintedFrames(SkinWindow& window);

}  // namespace toolkit
