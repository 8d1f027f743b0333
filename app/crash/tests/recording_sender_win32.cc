/*
 * Copies the prebuilt recording program named by RECORDING_SENDER_PROGRAM into the folder as
 * crash-sender.exe, replacing any earlier copy, so "started" appears there.
 */
#include "app/crash/tests/recording_sender.h"

std::filesystem::path MakeRecordingSender(const std::filesystem::path& folder) {
  const std::filesystem::path sender = folder / "crash-sender.exe";
  std::filesystem::copy_file(RECORDING_SENDER_PROGRAM, sender,
                             std::filesystem::copy_options::overwrite_existing);
  return sender;
}
