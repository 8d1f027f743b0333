#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "ui/main/game_start.h"

bool StartGameTarget(const std::filesystem::path& target,
                     const std::filesystem::path& /*workingFolder*/) {
  // The shell's "open" verb, so a program, an installer and a document all go
  // the way Explorer would send them. No working folder is given: the program
  // inherits ours.
  const std::wstring file = Utf8ToWide(PathToUtf8(target));
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOW));
  // Values up to 32 are the shell's error codes.
  constexpr INT_PTR kLastShellError = 32;
  return result > kLastShellError;
}
