// A window's click table: control name to handler. Window logic binds its
// handlers here and the host dispatches the "click" notification through it,
// so a window's reactions can be driven in tests without a display.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace toolkit {

class ClickTable {
 public:
  using Handler = std::function<void()>;
  // Binds (or rebinds) the click of the named control.
  void Bind(std::string controlName, Handler handler);
  // Runs the handler bound to the name; false when none is bound.
  bool Dispatch(std::string_view controlName) const;
  bool Has(std::string_view controlName) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace toolkit
