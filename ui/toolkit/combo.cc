#include "ui/toolkit/combo.h"

#include "ui/toolkit/attribute_table.h"

namespace toolkit {

void Combo::SetAttribute(std::string_view name, std::string_view value) {
  using Self = Combo;
  using Field = std::optional<Argb> ComboColors::*;
  struct ColorAttribute {
    std::string_view name;
    Field field;
  };
  static constexpr ColorAttribute kColors[] = {
      {"itemtextcolor", &ComboColors::itemText},
      {"itemselectedtextcolor", &ComboColors::itemSelectedText},
      {"itemselectedbkcolor", &ComboColors::itemSelectedBk},
      {"itemhottextcolor", &ComboColors::itemHotText},
      {"itemhotbkcolor", &ComboColors::itemHotBk},
      {"itemdisabledtextcolor", &ComboColors::itemDisabledText},
      {"itemdisabledbkcolor", &ComboColors::itemDisabledBk},
  };
  for (const auto& entry : kColors) {
    if (entry.name == name) {
      if (auto color = ParseColor(value)) itemColors_.*entry.field = color;
      return;
    }
  }
  static constexpr auto kTable = std::to_array<AttributeSetter<Self>>({
      {"dropboxsize",
       [](Self& c, std::string_view v) {
         if (auto size = ParseSize(v)) c.dropBoxSize_ = *size;
       }},
      {"text", [](Self& c, std::string_view v) { c.text_ = std::string(v); }},
  });
  if (ApplyAttribute(kTable, *this, name, value)) return;
  if (ApplyTextStyleAttribute(style_, name, value)) return;
  Container::SetAttribute(name, value);
}

bool Combo::SelectItem(int index) {
  if (index < 0 || index >= Count()) return false;
  if (curSel_ == index) return true;
  curSel_ = index;
  text_ = items_[index];
  Changed();
  return true;
}

void Combo::AddItem(std::string_view utf8) {
  items_.emplace_back(utf8);
  Changed();
}

void Combo::RemoveAllItems() {
  items_.clear();
  curSel_ = -1;
  Changed();
}

}  // namespace toolkit
