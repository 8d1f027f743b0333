// Windows itself is the downloader's whole runtime: the web engine and
// everything else travel in the package beside it, so nothing can be missing.
#include "loader/unpack/desktop_runtime.h"

std::span<const DesktopLibrary> DesktopRuntime() {
  return {};
}

DesktopRuntimeCheck::DesktopRuntimeCheck(std::span<const DesktopLibrary> libraries)
    : libraries_(libraries), waited_(true) {}

DesktopRuntimeCheck::~DesktopRuntimeCheck() = default;

const DesktopLibrary* DesktopRuntimeCheck::FirstMissing() {
  return missing_;
}
