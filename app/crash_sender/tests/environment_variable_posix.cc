#include <cstdlib>

#include "app/crash_sender/tests/environment_variable.h"

void SetTestEnvironment(const char* name, const char* value) {
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
}
