// What the crash flow tests of both platforms share: the program folder the
// victim runs from, laid out as the package lays it out (the same but for the
// programs' suffix), the receiver it uploads to, the environment it runs with,
// and reading what arrived.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

// Creates folder and copies the victim into it, and unless without_sender the
// sender and its texts; program_suffix ends the programs' names (".exe").
void LayOutProgramFolder(const std::filesystem::path& folder, const std::string& program_suffix,
                         bool without_sender);

// All the log files of logs, one after the other; empty without any.
std::string ReadLogFolder(const std::filesystem::path& logs);

// A value in the victim's environment that no report may carry.
inline constexpr char kSecret[] = "CRASH_TEST_SECRET";
inline constexpr char kSecretValue[] = "s3cr3t-token-that-must-not-leak";

// How often part stands in text.
std::size_t Count(const std::string& text, const std::string& part);

// The files of a zip archive by name; scratch is where its bytes are written to
// be opened.
std::map<std::string, std::string> UnzipAll(const std::string& archive_bytes,
                                            const std::filesystem::path& scratch);

class CrashFlowFixture : public testing_support::SandboxTest {
 protected:
  void SetUp() override;

  // The victim's environment: the sender's preset answer, the receiver's
  // address, and the secret.
  std::map<std::string, std::string> Environment(const std::string& answer) const;

  // The sender's arguments for an offer run of reports as the guard starts it,
  // with its texts from language.
  std::vector<std::string> OfferArguments(const std::filesystem::path& reports,
                                          const std::filesystem::path& language) const;

  testing_support::HttpRecorder server_;
};
