#include "process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "sandbox.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

class ProcessTest : public SandboxTest {
 protected:
  // A program that records its working folder and arguments, then exits.
  std::filesystem::path MakeRecorder(const std::filesystem::path& record) {
    auto script = Sandbox() / "bin" / "recorder";
    WriteFileBytes(script,
                   "#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '" +
                       record.string() + ".part'\nmv '" + record.string() + ".part' '" +
                       record.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    return script;
  }
};

TEST_F(ProcessTest, StartsInTheGivenFolderWithExactArguments) {
  const auto record = Sandbox() / "record.txt";
  const auto work = Sandbox() / "work dir";
  std::filesystem::create_directories(work);
  std::string error;
  ASSERT_TRUE(StartDetached(MakeRecorder(record), {"a b", "$(touch x)"}, work, &error)) << error;
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5s));
  EXPECT_EQ(ReadFileBytes(record), work.string() + "\n2\n[a b]\n[$(touch x)]\n");
  EXPECT_FALSE(std::filesystem::exists(work / "x"));
}

TEST_F(ProcessTest, MissingOrNonExecutableProgramIsReported) {
  std::string error;
  EXPECT_FALSE(StartDetached(Sandbox() / "nothing", {}, Sandbox(), &error));
  EXPECT_FALSE(error.empty());
  const auto data = Sandbox() / "data.txt";
  WriteFileBytes(data, "not a program");
  EXPECT_FALSE(IsExecutableFile(data));
  EXPECT_FALSE(StartDetached(data, {}, Sandbox(), &error));
  EXPECT_FALSE(
      StartDetached(MakeRecorder(Sandbox() / "r"), {}, Sandbox() / "no-such-folder", &error));
}

TEST_F(ProcessTest, DefaultHandlerGetsTheTargetAsOneArgument) {
  const auto record = Sandbox() / "opened.txt";
  auto recorder = MakeRecorder(record);
  std::filesystem::rename(recorder, recorder.parent_path() / "xdg-open");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (recorder.parent_path().string() + ":" + oldPath).c_str(), 1);
  const bool started = OpenWithDefaultHandler("https://127.0.0.1/a b;c");
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5s));
  EXPECT_NE(ReadFileBytes(record).find("1\n[https://127.0.0.1/a b;c]\n"), std::string::npos);
}

}  // namespace
