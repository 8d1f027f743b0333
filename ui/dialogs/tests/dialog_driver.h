// Driving a modal dialog on the real display: actions scheduled on the window
// thread while the dialog's own loop runs, and pointer and keys through
// xdotool at the controls' screen positions.
#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/tests/gui_support.h"

namespace dialogs_test {

// Runs fn on the window thread after ms, from inside whatever loop is running.
inline void Later(std::function<void()> fn, int ms = 300) {
  guitest::RunLater(std::move(fn), ms);
}

// Runs fn on the window thread once ready() holds (checked every 50 ms), or
// after about five seconds all the same so a test fails instead of hanging.
inline void When(std::function<bool()> ready, std::function<void()> fn, int checksLeft = 100) {
  guitest::RunLater(
      [ready = std::move(ready), fn = std::move(fn), checksLeft]() mutable {
        if (ready() || checksLeft <= 1) {
          fn();
        } else {
          When(std::move(ready), std::move(fn), checksLeft - 1);
        }
      },
      50);
}

// "mousemove x y" to the middle of a named control of a shown window.
inline std::string PointAt(toolkit::SkinWindow& window, const std::string& control) {
  const toolkit::Rect at = guitest::Origin(window);
  const toolkit::Rect pos = window.FindControl(control)->Pos().Offset(at.left, at.top);
  return "mousemove " + std::to_string((pos.left + pos.right) / 2) + " " +
         std::to_string((pos.top + pos.bottom) / 2);
}

// Clicks a named control; the dialog's loop handles it.
inline void ClickOn(toolkit::SkinWindow& window, const std::string& control) {
  guitest::XdotoolAsync(PointAt(window, control) + " click 1");
}

// Replaces the text of a named edit by typing into its native field.
inline void TypeInto(toolkit::SkinWindow& window, const std::string& control,
                     const std::string& text) {
  // End, then shift+Home: selects the whole line in a GTK entry and a Win32
  // EDIT alike (the latter knows no ctrl+a).
  std::string keys = PointAt(window, control) + " click 1 key End shift+Home BackSpace";
  if (!text.empty()) keys += " type --delay 30 '" + text + "'";
  guitest::XdotoolAsync(keys);
}

}  // namespace dialogs_test
