// The completion step's tests on both platforms: a download folder holding the
// game, the program's folder with its union.db, a desktop, and what the step
// reports and logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "tests/support/sandbox.h"
#include "ui/main/completion.h"

class CompletionFixture : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    setup_.downloadFolder = Sandbox() / "GameDownload";
    setup_.executableFolder = Sandbox() / "vrel";
    setup_.workingFolder = Sandbox() / "vrel";
    setup_.desktopFolder = Sandbox() / "Desktop";
    std::filesystem::create_directories(*setup_.desktopFolder);
    testing_support::WriteFileBytes(setup_.workingFolder / "union.db",
                                    "[UNION]\r\nAPPID=10000001\r\nID=17");
    log_ = std::make_unique<CLogFile>(Sandbox() / "logs",
                                      [] { return LogTime{2026, 12, 15, 9, 0, 0, 0}; });
  }

  static std::string GameName() { return "游戏"; }
  std::filesystem::path Game() const { return setup_.downloadFolder / PathFromUtf8(GameName()); }

  GameCompletion Make() {
    return GameCompletion(
        setup_, [this](const char* e, int p) { events_.emplace_back(e, p); }, *log_);
  }

  CompletionSetup setup_;
  std::unique_ptr<CLogFile> log_;
  std::vector<std::pair<std::string, int>> events_;
};
