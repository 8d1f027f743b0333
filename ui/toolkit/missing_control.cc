#include "ui/toolkit/missing_control.h"

#include <cstdio>

namespace toolkit {
namespace {

MissingControlHandler g_handler = nullptr;

}  // namespace

void SetMissingControlHandler(MissingControlHandler newHandler) {
  g_handler = newHandler;
}

void ReportMissingControl(std::string_view layout, std::string_view name) {
  if (g_handler) {
    g_handler(layout, name);
    return;
  }
  std::fprintf(stderr, "toolkit: %.*s has no control named %.*s\n", static_cast<int>(layout.size()),
               layout.data(), static_cast<int>(name.size()), name.data());
}

}  // namespace toolkit
