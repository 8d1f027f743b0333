#include "ui/toolkit/pointer_rules.h"

#include "ui/toolkit/option.h"

namespace toolkit {

bool Interactive(const Control* c) {
  return c && c->TakesPress() && c->IsEnabled();
}

void SetStateBit(Control* c, unsigned bit, bool on) {
  if (!c) return;
  unsigned state = on ? (c->State() | bit) : (c->State() & ~bit);
  c->SetState(state);
}

void FollowPointer(LayoutDocument* doc, Control*& hot, Control* pushed, int x, int y) {
  Control* over = doc ? doc->ControlAt(x, y) : nullptr;
  if (!Interactive(over)) over = nullptr;
  if (pushed && over != pushed) over = nullptr;
  if (over != hot) {
    SetStateBit(hot, kStateHot, false);
    hot = over;
    SetStateBit(hot, kStateHot, true);
  }
  if (pushed) SetStateBit(pushed, kStatePushed, over == pushed);
}

bool DropPointerStates(Control*& hot, Control*& pushed, Control* gone) {
  if (!gone || hot == gone) {
    SetStateBit(hot, kStateHot, false);
    hot = nullptr;
  }
  if (gone && pushed != gone) return false;
  SetStateBit(pushed, kStatePushed, false);
  pushed = nullptr;
  return true;
}

void ClickControl(SkinWindow& window, Control& control) {
  auto link = window.Handle();
  auto* option = As<Option>(&control);
  if (option && !option->IsSelected()) {
    option->Selected(true);
    window.Notify(Notification{"selectchanged", &control});
    if (!link.IsAlive()) return;
  }
  window.Notify(Notification{"click", &control});
}

}  // namespace toolkit
