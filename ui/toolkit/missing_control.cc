#include "ui/toolkit/missing_control.h"

#include <cstdio>

namespace toolkit {
namespace {

MissingControlHandler handler = nullptr;

}  // namespace

void SetMissingControlHandler(MissingControlHandler newHandler) {
  handler = newHandler;
}

void ReportMissingControl(std::string_view layout, std::string_view name) {
  if (handler) {
    handler(layout, name);
    return;
  }
  std::fprintf(stderr, "toolkit: %.*s has no control named %.*s\n", static_cast<int>(layout.size()),
               layout.data(), static_cast<int>(name.size()), name.data());
}

}  // namespace toolkit
