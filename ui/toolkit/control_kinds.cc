#include "ui/toolkit/control_kinds.h"

#include <array>

#include "ui/toolkit/button.h"
#include "ui/toolkit/combo.h"
#include "ui/toolkit/container.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/option.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/tab_layout.h"

namespace toolkit {
namespace {

struct BuiltIn {
  std::string_view name;
  std::unique_ptr<Control> (*make)();
};

template <class Kind>
std::unique_ptr<Control> Make() {
  return std::make_unique<Kind>();
}

template <ControlKind ContainerKind>
std::unique_ptr<Control> MakeContainer() {
  return std::make_unique<Container>(ContainerKind);
}

constexpr std::array<BuiltIn, 11> kBuiltIns = {{
    {"Container", MakeContainer<ControlKind::kContainer>},
    {"VerticalLayout", MakeContainer<ControlKind::kVerticalLayout>},
    {"HorizontalLayout", MakeContainer<ControlKind::kHorizontalLayout>},
    {"TabLayout", Make<TabLayout>},
    {"Control", [] { return std::make_unique<Control>("Control", ControlKind::kControl); }},
    {"Label", Make<Label>},
    {"Button", Make<Button>},
    {"Option", Make<Option>},
    {"Edit", Make<Edit>},
    {"Progress", Make<Progress>},
    {"Combo", Make<Combo>},
}};

}  // namespace

std::unique_ptr<Control> CreateBuiltInControl(std::string_view className) {
  for (const auto& entry : kBuiltIns) {
    if (entry.name == className) return entry.make();
  }
  return nullptr;
}

}  // namespace toolkit
