#include "base/core/outcome.h"

#include <cstring>

Outcome Outcome::FromErrno(const std::string& what, int error) {
  return Error(what + ": " + std::strerror(error), error);
}
