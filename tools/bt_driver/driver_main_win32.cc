// The wide command line, so that folders outside the ANSI code page reach
// the driver whole.
#include "base/core/text.h"
#include "tools/bt_driver/driver_main.h"

// The entry point's name is the C runtime's.
int wmain(int argc, wchar_t** argv) {  // NOLINT(readability-identifier-naming)
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(WideToUtf8(argv[i]));
  return RunBtDriver(arguments);
}
