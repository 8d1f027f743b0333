#include "ui/toolkit/label.h"

namespace toolkit {

Label::Label(std::string className, ControlKind kind, TextAlign align)
    : Control(std::move(className), kind) {
  style_.align = align;
}

void Label::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    SetText(value);
  } else if (ApplyTextStyleAttribute(style_, name, value)) {
    Invalidate();
  } else {
    Control::SetAttribute(name, value);
  }
}

void Label::SetText(std::string_view utf8) {
  if (text_ == utf8) return;
  text_ = std::string(utf8);
  Changed();
}

void Label::SetAlign(TextAlign align) {
  style_.align = align;
  Changed();
}

void Label::SetFont(int id) {
  style_.fonts.normal = id;
  Changed();
}

void Label::SetHotFont(int id) {
  style_.fonts.hot = id;
  Invalidate();
}

void Label::SetPushedFont(int id) {
  style_.fonts.pushed = id;
  Invalidate();
}

void Label::SetSelectedFont(int id) {
  style_.fonts.selected = id;
  Invalidate();
}

}  // namespace toolkit
