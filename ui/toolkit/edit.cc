#include "ui/toolkit/edit.h"

namespace toolkit {

void Edit::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "readonly") {
    if (auto readOnly = ParseBool(value)) SetReadOnly(*readOnly);
  } else if (name == "nativebkcolor") {
    if (auto color = ParseColor(value)) nativeBkColor_ = color;
  } else {
    Label::SetAttribute(name, value);
  }
}

void Edit::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  Changed();
}

}  // namespace toolkit
