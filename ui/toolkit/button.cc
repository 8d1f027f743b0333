#include "ui/toolkit/button.h"

#include "ui/toolkit/attribute_table.h"

namespace toolkit {

void Button::SetAttribute(std::string_view name, std::string_view value) {
  using Self = Button;
  static constexpr auto kTable = std::to_array<AttributeSetter<Self>>({
      {"normalimage", [](Self& b, std::string_view v) { b.SetNormalImage(v); }},
      {"hotimage", [](Self& b, std::string_view v) { b.SetHotImage(v); }},
      {"pushedimage", [](Self& b, std::string_view v) { b.SetPushedImage(v); }},
      {"disabledimage", [](Self& b, std::string_view v) { b.SetDisabledImage(v); }},
      {"selectedimage", [](Self& b, std::string_view v) { b.SetSelectedImage(v); }},
  });
  if (!ApplyAttribute(kTable, *this, name, value)) Label::SetAttribute(name, value);
}

void Button::SetImage(std::optional<ImageRef>& slot, std::string_view image) {
  slot = ParseImage(image);
  Invalidate();
}

void Button::SetNormalImage(std::string_view image) {
  SetImage(images_.normal, image);
}
void Button::SetHotImage(std::string_view image) {
  SetImage(images_.hot, image);
}
void Button::SetPushedImage(std::string_view image) {
  SetImage(images_.pushed, image);
}
void Button::SetDisabledImage(std::string_view image) {
  SetImage(images_.disabled, image);
}
void Button::SetSelectedImage(std::string_view image) {
  SetImage(images_.selected, image);
}

const std::optional<ImageRef>& Button::FaceImage() const {
  bool enabled = IsEnabled();
  if (!enabled && images_.disabled) return images_.disabled;
  if (enabled && (State() & kStatePushed) && images_.pushed) return images_.pushed;
  if (enabled && (State() & (kStateHot | kStatePushed)) && images_.hot) return images_.hot;
  return images_.normal;
}

}  // namespace toolkit
