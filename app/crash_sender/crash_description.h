// crashrpt.xml, the description every report of the crash reporter carries:
// receivers and their tools read the id, the application, the system and the
// kind of crash from it without opening the rest of the archive.
#pragma once

#include <string>
#include <vector>

#include "app/crash_sender/report_text.h"

struct DescribedFile {
  std::string name;         // as it lies in the archive
  std::string description;  // what it is, in a few words
};

// The description's number for a signal ("ExceptionType"): the crash reporter's
// codes for the C run-time signals; -1 for a signal it has no code for.
int CrashTypeOfSignal(int signal);

// The whole XML text (UTF-8). time_iso is "2026-12-15T08:40:00Z".
std::string ComposeCrashDescription(const ReportHeader& header, const std::string& time_iso,
                                    const std::vector<DescribedFile>& files);
