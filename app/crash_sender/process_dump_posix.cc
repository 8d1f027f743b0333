#include <cerrno>

#include "app/crash_sender/process_dump.h"

bool ProcessDumpsSupported() {
  return false;
}

Outcome WriteProcessDump(const CrashFacts&, const std::filesystem::path&) {
  return Outcome::Error("no process dumps on this platform", ENOSYS);
}
