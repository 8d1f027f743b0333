// The guard installed with a sender that only notes how it was started, and
// everything else in a sandbox.
#pragma once

#include <filesystem>

#include "app/crash/crash_guard.h"
#include "app/crash/tests/recording_sender.h"
#include "tests/support/sandbox.h"

class CrashGuardTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    sender_ = MakeRecordingSender(Sandbox());
    testing_support::WriteFileBytes(Sandbox() / "lang.ini", "[Dialog]\n");
  }
  void TearDown() override {
    UninstallCrashGuard();
    SandboxTest::TearDown();
  }

  CrashGuardConfig Config() const {
    CrashGuardConfig config = DownloaderCrashGuardConfig();
    config.sender_program = sender_;
    config.language_file = Sandbox() / "lang.ini";
    config.report_folder = Sandbox() / "reports";
    config.log_folder = Sandbox() / "logs";
    return config;
  }

  std::filesystem::path sender_;
};
