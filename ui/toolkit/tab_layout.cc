#include "ui/toolkit/tab_layout.h"

namespace toolkit {

void TabLayout::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selectedid") {
    if (auto index = ParseInt(value)) curSel_ = *index;
  } else {
    Container::SetAttribute(name, value);
  }
}

bool TabLayout::ShowsChild(const Control& child) const {
  return curSel_ >= 0 && curSel_ < Count() && Children()[curSel_].get() == &child;
}

bool TabLayout::SelectItem(int index) {
  if (index < 0 || index >= Count()) return false;
  if (curSel_ == index) return true;
  curSel_ = index;
  NeedLayout();
  return true;
}

void TabLayout::ChildAdded() {
  if (curSel_ < 0) curSel_ = 0;
}

}  // namespace toolkit
