// A native window of the host's own kind (a GTK event box, a Win32 popup)
// filled with kNativeBoxRed and counting the presses it takes: what a web view
// puts over its control.
#pragma once

#include <memory>

#include "ui/toolkit/skin_window.h"

namespace guitest {

class NativeBox {
 public:
  NativeBox();
  ~NativeBox();
  NativeBox(const NativeBox&) = delete;
  NativeBox& operator=(const NativeBox&) = delete;

  void AddTo(toolkit::SkinWindow& window, toolkit::Control& anchor);
  void RemoveFrom(toolkit::SkinWindow& window);
  // Where it is on the screen, the window being where Origin says.
  toolkit::Rect Placed(const toolkit::SkinWindow& window) const;
  bool Visible() const;
  // Let go by the window it was in: out of the window (GTK) or destroyed
  // with it (Win32).
  bool Released() const;
  int Presses() const { return presses_; }

 private:
  struct Native;
  std::unique_ptr<Native> native_;
  int presses_ = 0;
};

}  // namespace guitest
