// A machine played from a table for the drive choice: its drives in list order,
// their space, and the daily log the choice writes its survey to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/log/log_file.h"
#include "base/util/disk_space.h"
#include "tests/support/sandbox.h"

namespace testing_support {

struct FakeDrive {
  std::filesystem::path root;
  DriveKind kind;
  std::optional<DiskSpace> space;  // nothing: the space cannot be read
};

// Whether path lies on the drive at root (a mount point, a drive letter).
using OnDrive = bool (*)(const std::filesystem::path& path, const std::filesystem::path& root);

inline DiskSpace Free(std::uint64_t bytes) {
  return DiskSpace{bytes, bytes * 4, bytes + 1};
}

class FakeDrivesTest : public SandboxTest {
 protected:
  explicit FakeDrivesTest(OnDrive onDrive) : onDrive_(onDrive) {}

  void SetUp() override {
    SandboxTest::SetUp();
    OpenLog();
  }

  // A fresh, empty log; a new folder each time, so nothing of the last one is read.
  void OpenLog() {
    log_ = std::make_unique<CLogFile>(Sandbox() / ("logs" + std::to_string(logs_++)),
                                      [] { return LogTime{2026, 12, 15, 8, 30, 0, 0}; });
  }

  DiskProbe Machine(std::vector<FakeDrive> drives) {
    DiskProbe probe;
    probe.drives = [drives] {
      std::vector<DriveRoot> roots;
      for (const auto& d : drives) roots.push_back({d.root, d.kind});
      return roots;
    };
    probe.space = [drives, onDrive = onDrive_](const std::filesystem::path& path) {
      for (const auto& d : drives) {
        if (onDrive(path, d.root)) return d.space;
      }
      return std::optional<DiskSpace>();
    };
    probe.log = log_.get();
    return probe;
  }

  // The log's lines without their time prefix.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(log_->Path()));
    for (std::string line; std::getline(in, line);) {
      const auto end = line.find("] ");
      lines.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return lines;
  }

  std::unique_ptr<CLogFile> log_;

 private:
  OnDrive onDrive_;
  int logs_ = 0;
};

}  // namespace testing_support
