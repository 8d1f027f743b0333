// crash-sender: started by the crash guard, either right after a crash (collect
// the report, then offer it) or at start-up when reports were left unsent.
#include <cstdio>
#include <string>
#include <vector>

#include "app/crash_sender/crash_run.h"
#include "app/crash_sender/offer_run.h"
#include "app/crash_sender/sender_options.h"
#include "base/core/folders.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto options = ParseSenderOptions(arguments);
  if (!options) {
    std::fprintf(stderr, "crash-sender: %s\n", options.outcome().message().c_str());
    return 64;
  }
  if (options->mode == SenderMode::kCrash)
    return RunCrash(*options, GetModuleFolder() / "crash-sender");

  return RunOffer(*options);
}
