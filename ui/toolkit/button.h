// A button: a label with a face image for each interaction state. Its
// presses are its own; the window turns press and release over it into a click.
#pragma once

#include <optional>
#include <string_view>

#include "ui/toolkit/label.h"

namespace toolkit {

// The state images of a button or option; each is optional.
struct ButtonImages {
  std::optional<ImageRef> normal;
  std::optional<ImageRef> hot;
  std::optional<ImageRef> pushed;
  std::optional<ImageRef> disabled;
  std::optional<ImageRef> selected;  // options only
};

class Button : public Label {
 public:
  Button() : Button("Button", ControlKind::kButton) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool TakesPress() const override { return true; }

  const ButtonImages& Images() const { return images_; }
  // Setters take the layout's notation (plain path or option form).
  void SetNormalImage(std::string_view image);
  void SetHotImage(std::string_view image);
  void SetPushedImage(std::string_view image);
  void SetDisabledImage(std::string_view image);
  void SetSelectedImage(std::string_view image);
  // The image to show as the face in the present state.
  virtual const std::optional<ImageRef>& FaceImage() const;

 protected:
  Button(std::string className, ControlKind kind)
      : Label(std::move(className), kind, TextAlign::kCenter) {}

 private:
  void SetImage(std::optional<ImageRef>& slot, std::string_view image);

  ButtonImages images_;
};

}  // namespace toolkit
