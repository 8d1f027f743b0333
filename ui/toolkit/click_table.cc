#include "ui/toolkit/click_table.h"

namespace toolkit {

void ClickTable::Bind(std::string controlName, Handler handler) {
  handlers_[std::move(controlName)] = std::move(handler);
}

bool ClickTable::Dispatch(std::string_view controlName) const {
  auto it = handlers_.find(controlName);
  if (it == handlers_.end() || !it->second) return false;
  // A handler may rebind the table (or close the window); run a copy.
  Handler handler = it->second;
  handler();
  return true;
}

bool ClickTable::Has(std::string_view controlName) const {
  return handlers_.find(controlName) != handlers_.end();
}

}  // namespace toolkit
