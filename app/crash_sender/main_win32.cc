// crash-sender.exe: a windowed program (no console appears when the guard
// starts it), its arguments read as UTF-16 and handled in UTF-8 as everywhere.
#include <windows.h>
// After windows.h: it needs its types.
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/crash_sender/crash_run.h"
#include "app/crash_sender/offer_run.h"
#include "app/crash_sender/sender_options.h"
#include "base/core/folders.h"
#include "base/core/text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  ::LocalFree(wide);
  auto options = ParseSenderOptions(arguments);
  if (!options) return 64;
  if (options->mode == SenderMode::kCrash)
    return RunCrash(*options, GetModuleFolder() / "crash-sender.exe");
  return RunOffer(*options);
}
