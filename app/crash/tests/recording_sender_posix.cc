/*
 * Writes a shell script that echoes its arguments into started.tmp and then moves it onto
 * "started", so a poll for "started" only sees a complete line.
 */
#include <sys/stat.h>

#include "app/crash/tests/recording_sender.h"
#include "tests/support/sandbox.h"

std::filesystem::path MakeRecordingSender(const std::filesystem::path& folder) {
  const std::filesystem::path sender = folder / "crash-sender";
  const std::string started = (folder / "started").string();
  testing_support::WriteFileBytes(sender, "#!/bin/sh\necho \"$@\" > \"" + started +
                                              ".tmp\"\n"
                                              "mv \"" +
                                              started + ".tmp\" \"" + started + "\"\n");
  // Mode 0700 makes the script executable by its owner, which the guard needs before it accepts it
  // as the crash sender.
  chmod(sender.c_str(), 0700);
  return sender;
}
