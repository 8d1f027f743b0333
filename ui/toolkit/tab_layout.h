// A container that shows one child page at a time, the first until another
// is selected.
#pragma once

#include <string_view>

#include "ui/toolkit/container.h"

namespace toolkit {

class TabLayout : public Container {
 public:
  TabLayout() : Container("TabLayout", ControlKind::kTabLayout) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool ShowsChild(const Control& child) const override;

  // The selected page; -1 while there is none.
  int CurSel() const { return curSel_; }
  // Shows the page; false (and nothing changes) when there is no such page.
  bool SelectItem(int index);
  int Count() const { return static_cast<int>(Children().size()); }

 protected:
  void ChildAdded() override;

 private:
  int curSel_ = -1;
};

}  // namespace toolkit
