#include "ui/toolkit/option.h"

namespace toolkit {

void Option::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "group") {
    group_ = std::string(value);
  } else if (name == "selected") {
    if (auto selected = ParseBool(value)) Selected(*selected);
  } else {
    Button::SetAttribute(name, value);
  }
}

const std::optional<ImageRef>& Option::FaceImage() const {
  if (selected_ && Images().selected) return Images().selected;
  return Button::FaceImage();
}

void Option::ClearGroupExcept(Control& node) {
  auto* option = As<Option>(&node);
  if (option && option != this && option->group_ == group_ && option->selected_) {
    option->selected_ = false;
    option->Invalidate();
  }
  for (const auto& child : node.Children()) ClearGroupExcept(*child);
}

void Option::Selected(bool selected) {
  if (selected_ == selected) return;
  if (!selected && !group_.empty()) return;  // a group always keeps its selection
  selected_ = selected;
  if (selected && !group_.empty()) {
    Control* root = this;
    while (root->Parent()) root = root->Parent();
    ClearGroupExcept(*root);
  }
  Invalidate();
}

}  // namespace toolkit
