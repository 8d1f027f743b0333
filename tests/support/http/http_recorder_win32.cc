// The recorder under Wine: the server is a Linux process that recorder_broker.py
// starts and stops for the test program, which names the request files it
// watches through BRAMBLE_HTTP_RECORDER_BROKER. The record and control files
// are shared as on Linux; only the starting and stopping go through the broker.
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "base/core/utf8_path.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace testing_support {
namespace {

std::filesystem::path BrokerInbox() {
  const char* inbox = std::getenv("BRAMBLE_HTTP_RECORDER_BROKER");
  return inbox != nullptr ? PathFromUtf8(inbox) : std::filesystem::path();
}

// The request file of this recorder's folder: one name per recorder.
std::filesystem::path Request(const std::filesystem::path& folder, const char* kind) {
  return BrokerInbox() / (PathToUtf8(folder.filename()) + "." + kind);
}

void WriteRequest(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  WriteFileBytes(temp, text);
  std::filesystem::rename(temp, file);
}

}  // namespace

bool HttpRecorder::Start() {
  if (IsUp()) return true;
  if (BrokerInbox().empty()) {
    std::cerr << "HttpRecorder: no BRAMBLE_HTTP_RECORDER_BROKER; run through recorder_broker.py\n";
    return false;
  }
  const std::filesystem::path portFile = folder_ / "port";
  std::filesystem::remove(portFile);
  WriteRequest(Request(folder_, "start"),
               std::to_string(port_) + "\n" + PathToUtf8(folder_) + "\n");
  if (!WaitFor([&] { return std::filesystem::exists(portFile); }, std::chrono::seconds(20),
               std::chrono::milliseconds(10))) {
    std::cerr << "HttpRecorder: the broker started no server on port " << port_ << "\n";
    return false;
  }
  std::istringstream(ReadFileBytes(portFile)) >> port_;
  pid_ = 1;  // up; the process itself is the broker's
  return true;
}

void HttpRecorder::Stop() {
  if (pid_ <= 0) return;
  const std::filesystem::path stop = Request(folder_, "stop");
  WriteRequest(stop, "\n");
  // The broker removes the request once nothing listens any more.
  if (!WaitFor([&] { return !std::filesystem::exists(stop); }, std::chrono::seconds(10),
               std::chrono::milliseconds(10)))
    std::cerr << "HttpRecorder: the broker did not stop the server on port " << port_ << "\n";
  pid_ = -1;
}

}  // namespace testing_support
