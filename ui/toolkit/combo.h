// A drop-down list of texts. The window shows it as a native combo box kept
// over the control; the control stays the model of its items and selection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/container.h"
#include "ui/toolkit/text_style.h"

namespace toolkit {

// Colours of a combo box's list, by item state.
struct ComboColors {
  std::optional<Argb> itemText, itemSelectedText, itemSelectedBk, itemHotText, itemHotBk,
      itemDisabledText, itemDisabledBk;
};

class Combo : public Container {
 public:
  Combo() : Container("Combo", ControlKind::kCombo) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool TakesPress() const override { return true; }

  // The selected item's text (empty while none is selected).
  const std::string& Text() const { return text_; }
  int CurSel() const { return curSel_; }
  // Selects the item; false (and nothing changes) when there is no such item.
  bool SelectItem(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  void AddItem(std::string_view utf8);
  void RemoveAllItems();
  const std::vector<std::string>& Items() const { return items_; }

  const TextStyle& Style() const { return style_; }
  const ComboColors& ItemColors() const { return itemColors_; }
  Size DropBoxSize() const { return dropBoxSize_; }

 private:
  std::string text_;
  int curSel_ = -1;
  std::vector<std::string> items_;
  TextStyle style_;
  ComboColors itemColors_;
  Size dropBoxSize_{0, 150};
};

}  // namespace toolkit
