// The recording stand-in for the crash sender (recording_sender.h).
#include <windows.h>
// After windows.h: it needs its types.
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/core/folders.h"
#include "base/core/text.h"

// Joins argv[1] onward with single blanks, matching the POSIX script's echo of "$@", so tests can
// read both forms in the same way.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::string line;
  for (int i = 1; i < count; ++i) {
    if (i > 1) line += ' ';
    line += WideToUtf8(arguments[i]);
  }
  ::LocalFree(arguments);
  // The line is written to started.tmp and then renamed, so a test polling for "started" never
  // reads a half-written file.
  const std::filesystem::path started = GetModuleFolder() / "started";
  std::filesystem::path partial = started;
  partial += ".tmp";
  {
    std::ofstream out(partial, std::ios::binary);
    out << line << '\n';
  }
  std::error_code ec;
  std::filesystem::rename(partial, started, ec);
  // A failed rename gives exit code 1, and "started" is then never created.
  return ec ? 1 : 0;
}
