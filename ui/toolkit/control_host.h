// What a live window offers its control tree.
#pragma once

namespace toolkit {

class Control;

class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual void InvalidateControl(Control& control) = 0;
  virtual void LayoutChanged() = 0;
  virtual void ControlChanged(Control& control) = 0;
  virtual void ControlDetached(Control& control) = 0;
};

}  // namespace toolkit
