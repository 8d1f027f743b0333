// A control that shows one line of text ("Label"), and the base of the kinds
// that carry a text of their own: buttons, options, progress bars and edits.
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "ui/toolkit/control.h"
#include "ui/toolkit/text_style.h"

namespace toolkit {

class Label : public Control {
 public:
  Label() : Label("Label", ControlKind::kLabel) {}

  void SetAttribute(std::string_view name, std::string_view value) override;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view utf8);

  const TextStyle& Style() const { return style_; }
  TextAlign Align() const { return style_.align; }
  void SetAlign(TextAlign align);
  const Rect& TextPadding() const { return style_.padding; }
  std::optional<Argb> TextColor() const { return style_.color; }
  std::optional<Argb> DisabledTextColor() const { return style_.disabledColor; }
  const ControlFonts& Fonts() const { return style_.fonts; }
  void SetFont(int id);
  void SetHotFont(int id);
  void SetPushedFont(int id);
  void SetSelectedFont(int id);

 protected:
  Label(std::string className, ControlKind kind, TextAlign align = TextAlign::kLeft);

 private:
  std::string text_;
  TextStyle style_;
};

}  // namespace toolkit
