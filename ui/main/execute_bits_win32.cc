#include "ui/main/execute_bits.h"

// Windows runs a program by its name and image, never by a permission bit.
bool IsProgramOfThisPlatform(const std::filesystem::path& /*file*/) {
  return false;
}

bool GrantExecuteWhereReadable(const std::filesystem::path& /*file*/) {
  return false;
}
