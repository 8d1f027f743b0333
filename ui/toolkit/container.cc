#include "ui/toolkit/container.h"

namespace toolkit {
namespace {

std::string ClassNameOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kVerticalLayout:
      return "VerticalLayout";
    case ControlKind::kHorizontalLayout:
      return "HorizontalLayout";
    default:
      return "Container";
  }
}

}  // namespace

Container::Container(ControlKind kind) : Control(ClassNameOf(kind), kind) {}

}  // namespace toolkit
