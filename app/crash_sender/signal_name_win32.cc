// The C run-time's signals: the crash guard names an exception by the one the
// run-time would raise for it, so a report reads the same on every platform.
#include <csignal>
#include <string>

#include "app/crash_sender/report_text.h"

std::string SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    case SIGABRT:
      return "SIGABRT";
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(signal);
  }
}
