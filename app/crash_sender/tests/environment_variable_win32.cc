#include <cstdlib>

#include "app/crash_sender/tests/environment_variable.h"

void SetTestEnvironment(const char* name, const char* value) {
  // An empty value removes the name from the run-time's copy.
  _putenv_s(name, value == nullptr ? "" : value);
}
