// A progress bar: a label over a fill image that shows as much of itself as
// the value reaches between min and max.
#pragma once

#include <optional>
#include <string_view>

#include "ui/toolkit/label.h"

namespace toolkit {

class Progress : public Label {
 public:
  Progress() : Label("Progress", ControlKind::kProgress) {}

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool TakesPress() const override { return true; }

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Value() const { return value_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  // Values outside min..max are ignored, as the window logic expects.
  void SetValue(int value);
  bool IsHorizontal() const { return horizontal_; }
  bool IsStretchFore() const { return stretchFore_; }
  const std::optional<ImageRef>& ForeImage() const { return fore_; }
  void SetForeImage(std::string_view image);

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
  bool stretchFore_ = true;
  std::optional<ImageRef> fore_;
};

}  // namespace toolkit
