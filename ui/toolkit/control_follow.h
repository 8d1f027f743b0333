// How a window's internals follow a control, alike on every platform: its
// native children (an Impl's natives, each with an anchor) and the pointer
// state (hot, pushed). Impl is the platform's SkinWindow::Impl.
#pragma once

#include <cstddef>

#include "ui/toolkit/control.h"

namespace toolkit {

// The control changed: its native children take its new state, and a control
// disabled under the pointer is no longer hot or pushed.
template <class Impl>
void FollowControlChange(Impl& impl, Control& control) {
  for (auto& native : impl.natives) {
    if (native.anchor == &control) impl.SyncNative(native);
  }
  if (!control.IsEnabled() && (impl.hot == &control || impl.pushed == &control)) {
    impl.ClearPointerState(&control);
  }
}

// The control left the window: nothing may point at it any more.
template <class Impl>
void ForgetControl(Impl& impl, Control& control) {
  impl.ClearPointerState(&control);
  for (std::size_t i = impl.natives.size(); i-- > 0;) {
    if (impl.natives[i].anchor == &control) impl.DropNative(i);
  }
}

}  // namespace toolkit
