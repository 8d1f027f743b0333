// A one-line text field. The window shows it as a native entry kept over the
// control; the control stays the model of its text.
#pragma once

#include <optional>
#include <string_view>

#include "ui/toolkit/label.h"

namespace toolkit {

class Edit : public Label {
 public:
  Edit() : Label("Edit", ControlKind::kEdit) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool TakesPress() const override { return true; }

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // Background of the native entry, when it differs from the control's.
  std::optional<Argb> NativeBkColor() const { return nativeBkColor_; }

 private:
  bool readOnly_ = false;
  std::optional<Argb> nativeBkColor_;
};

}  // namespace toolkit
