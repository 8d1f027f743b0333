// Controls that hold others: "Container" gives each non-floating child its
// whole area, "VerticalLayout" and "HorizontalLayout" stack them
// (layout_placement.h). Tab layouts and combo boxes build on it.
#pragma once

#include <string>

#include "ui/toolkit/control.h"

namespace toolkit {

class Container : public Control {
 public:
  explicit Container(ControlKind kind = ControlKind::kContainer);

 protected:
  Container(std::string className, ControlKind kind) : Control(std::move(className), kind) {}
};

}  // namespace toolkit
