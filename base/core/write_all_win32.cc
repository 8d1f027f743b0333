#include "base/core/write_all_win32.h"

#include "base/core/win32_error.h"

Outcome WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return FromLastWin32Error("WriteFile");
    bytes.remove_prefix(written);
  }
  return Outcome::Ok();
}
