#include "status.h"

#include <cstring>

Status Status::FromErrno(const std::string& what, int error) {
  return Error(what + ": " + std::strerror(error), error);
}
