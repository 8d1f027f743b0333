#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/system/process.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

class ProcessWin32Test : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    record_ = Sandbox() / "record.txt";
    _wputenv_s(L"BRAMBLE_PROBE_OUT", record_.c_str());
  }
  // The probe, copied to a folder whose name needs quoting.
  fs::path Probe() const {
    const fs::path folder = Sandbox() / PathFromUtf8("bin dir \xE6\xB8\xB8\xE6\x88\x8F");
    fs::create_directories(folder);
    const fs::path probe = folder / "probe.exe";
    fs::copy_file(GetModuleFolder() / "process_probe_win32.exe", probe,
                  fs::copy_options::overwrite_existing);
    return probe;
  }
  std::string Record() const {
    if (!WaitFor([&] { return fs::exists(record_); }, 20s)) return "(nothing recorded)";
    return ReadFileBytes(record_);
  }

  fs::path record_;
};

TEST_F(ProcessWin32Test, EveryArgumentArrivesAsItWasGiven) {
  const std::vector<std::string> arguments = {
      "plain",
      "a b",
      "",
      "quote\"inside",
      "\"quoted\"",
      "trailing\\",
      "two trailing\\\\",
      "C:\\Program Files\\",
      "slash before quote\\\"x",
      "tab\there",
      "& calc.exe | echo ^%PATH%",
      "\xE6\xB8\xB8\xE6\x88\x8F",
  };
  const fs::path work = Sandbox() / "work dir";
  fs::create_directories(work);
  const Outcome started = StartDetached(Probe(), arguments, work);
  ASSERT_TRUE(started) << started.message();
  std::string expected = PathToUtf8(work) + "\n" + std::to_string(arguments.size()) + "\n";
  for (const std::string& argument : arguments) expected += "[" + argument + "]\n";
  EXPECT_EQ(Record(), expected);
}

TEST_F(ProcessWin32Test, MissingOrNonExecutableProgramIsReported) {
  const fs::path data = Sandbox() / "data.exe";
  WriteFileBytes(data, "not a program");
  EXPECT_FALSE(IsExecutableFile(data));
  EXPECT_FALSE(IsExecutableFile(Sandbox()));
  EXPECT_TRUE(IsExecutableFile(Probe()));
  struct Case {
    fs::path program, folder;
    int error;
  } cases[] = {
      {Sandbox() / "nothing.exe", Sandbox(), ENOENT},
      {data, Sandbox(), EACCES},
      {Probe(), Sandbox() / "no-such-folder", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PathToUtf8(c.program));
    const Outcome started = StartDetached(c.program, {}, c.folder);
    EXPECT_FALSE(started);
    EXPECT_EQ(started.system_error(), c.error) << started.message();
    EXPECT_NE(started.message().find(PathToUtf8(c.program)), std::string::npos)
        << started.message();
  }
  EXPECT_FALSE(StartDetached(Probe(), {std::string("a\0b", 3)}, Sandbox()));
}

TEST_F(ProcessWin32Test, TheDefaultHandlerOpensTheTargetItself) {
  // A program's handler runs it, with no arguments: the target is one file
  // name however it reads.
  const Outcome opened = OpenWithDefaultHandler(PathToUtf8(Probe()));
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_NE(Record().find("\n0\n"), std::string::npos);

  const Outcome missing = OpenWithDefaultHandler(PathToUtf8(Sandbox() / "missing.txt"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.system_error(), ENOENT) << missing.message();
}

}  // namespace
