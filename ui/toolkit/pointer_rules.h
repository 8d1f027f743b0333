// How the pointer moves a skinned window's controls through their hot and
// pushed states, and what a click on one tells the window: the same rules for
// every platform's input.
#pragma once

#include "ui/toolkit/control.h"
#include "ui/toolkit/layout_document.h"
#include "ui/toolkit/skin_window.h"

namespace toolkit {

// Whether the control takes a press: pressable and enabled.
bool Interactive(const Control* c);

// Turns one state bit of c on or off; nothing without a control.
void SetStateBit(Control* c, unsigned bit, bool on);

// Hot follows the pointer over enabled interactive controls; a pushed control
// shows pushed only while the pointer is over it.
void FollowPointer(LayoutDocument* doc, Control*& hot, Control* pushed, int x, int y);

// Lets go of gone, or of every control without one: it is neither hot nor
// pushed any more. True when the pushed state was let go.
bool DropPointerStates(Control*& hot, Control*& pushed, Control* gone);

// A click on control: an option not yet selected is selected and says so
// first. The window may be gone afterwards.
void ClickControl(SkinWindow& window, Control& control);

}  // namespace toolkit
