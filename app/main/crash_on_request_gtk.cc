#include <glib.h>

#include <cstdlib>
#include <string>

#include "app/crash/deliberate_crash.h"
#include "app/main/crash_on_request.h"

namespace {

gboolean CrashNow(gpointer kind) {
  CrashDeliberately(*static_cast<std::string*>(kind));
  return G_SOURCE_REMOVE;
}

}  // namespace

void ScheduleCrashOnRequest() {
  const char* kind = std::getenv("BRAMBLE_CRASH");
  if (!kind || !IsDeliberateCrashKind(kind)) return;
  g_timeout_add(1000, CrashNow, new std::string(kind));
}
