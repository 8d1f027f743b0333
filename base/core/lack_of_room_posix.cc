#include <cerrno>

#include "base/core/lack_of_room.h"

bool IsLackOfRoom(int systemError) {
  return systemError == ENOSPC || systemError == EDQUOT;
}
