#include <cstring>
#include <string>

#include "app/crash_sender/report_text.h"

std::string SignalName(int signal) {
  if (const char* name = sigabbrev_np(signal)) return std::string("SIG") + name;
  return "signal " + std::to_string(signal);
}
