// An option: a button that stays selected. Options that share a group in one
// tree are radio buttons: selecting one clears the others, and once one is
// selected the group always keeps exactly one.
#pragma once

#include <string>
#include <string_view>

#include "ui/toolkit/button.h"

namespace toolkit {

class Option : public Button {
 public:
  Option() : Button("Option", ControlKind::kOption) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  const std::optional<ImageRef>& FaceImage() const override;

  const std::string& Group() const { return group_; }
  bool IsSelected() const { return selected_; }
  // An option that is part of a group cannot be cleared directly.
  void Selected(bool selected);

 private:
  void ClearGroupExcept(Control& node);

  std::string group_;
  bool selected_ = false;
};

}  // namespace toolkit
