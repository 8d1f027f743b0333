#include <cerrno>

#include "base/core/lack_of_room.h"

// Win32's full disk and full quota both arrive as ENOSPC (base/core/win32_error.h).
bool IsLackOfRoom(int systemError) {
  return systemError == ENOSPC;
}
