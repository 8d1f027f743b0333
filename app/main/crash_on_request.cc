#include "app/main/crash_on_request.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/crash/deliberate_crash.h"

void CrashTorrentThreadOnRequest() {
  const char* kind = std::getenv("BRAMBLE_CRASH");
  if (!kind || std::string(kind) != "torrent-overflow") return;
  // Let the window be shown first, as for the other kinds.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  CrashDeliberately("overflow");
}
