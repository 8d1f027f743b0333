#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "base/system/process.h"
#include "tests/support/sandbox.h"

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
  Outcome started = StartDetached(MakeRecorder(record), {"a b", "$(touch x)"}, work);
  ASSERT_TRUE(started) << started.message();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5s));
  EXPECT_EQ(ReadFileBytes(record), work.string() + "\n2\n[a b]\n[$(touch x)]\n");
  EXPECT_FALSE(std::filesystem::exists(work / "x"));
}

TEST_F(ProcessTest, MissingOrNonExecutableProgramIsReported) {
  const auto data = Sandbox() / "data.txt";
  WriteFileBytes(data, "not a program");
  EXPECT_FALSE(IsExecutableFile(data));
  struct Case {
    std::filesystem::path program, folder;
    int error;
  } cases[] = {
      {Sandbox() / "nothing", Sandbox(), ENOENT},
      {data, Sandbox(), EACCES},
      {MakeRecorder(Sandbox() / "r"), Sandbox() / "no-such-folder", ENOENT},
  };
  for (const Case& c : cases) {
    Outcome started = StartDetached(c.program, {}, c.folder);
    EXPECT_FALSE(started) << c.program;
    EXPECT_EQ(started.system_error(), c.error) << c.program << ": " << started.message();
    EXPECT_NE(started.message().find(c.program.string()), std::string::npos) << started.message();
  }
}

TEST_F(ProcessTest, DefaultHandlerGetsTheTargetAsOneArgument) {
  const auto record = Sandbox() / "opened.txt";
  auto recorder = MakeRecorder(record);
  std::filesystem::rename(recorder, recorder.parent_path() / "xdg-open");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (recorder.parent_path().string() + ":" + oldPath).c_str(), 1);
  const bool started = OpenWithDefaultHandler("https://127.0.0.1/a b;c").ok();
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5s));
  EXPECT_NE(ReadFileBytes(record).find("1\n[https://127.0.0.1/a b;c]\n"), std::string::npos);
}

// The pid of the running process whose command line is exactly words, or 0.
pid_t FindProcess(const std::string& commandLine) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text == commandLine) return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

std::set<std::string> DescriptorsOf(pid_t pid) {
  std::set<std::string> fds;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end;
       !ec && it != end; it.increment(ec))
    fds.insert(it->path().filename().string());
  return fds;
}

// A listening socket and an open file of ours, neither marked close-on-exec
// (as libraries leave theirs), must not reach a started program.
TEST_F(ProcessTest, StartedProgramsGetOnlyTheStandardStreams) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  WriteFileBytes(Sandbox() / "open.txt", "x");
  int file = ::open((Sandbox() / "open.txt").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);

  const std::string seconds = "1234." + std::to_string(::getpid());
  Outcome sleeping = StartDetached("/bin/sleep", {seconds}, Sandbox());
  ASSERT_TRUE(sleeping) << sleeping.message();
  pid_t started = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        return (started = FindProcess("/bin/sleep" + std::string(1, '\0') + seconds +
                                      std::string(1, '\0'))) != 0;
      },
      5s));
  // The program may hold a file of its own for a moment while it starts (its
  // locale, say); what it inherited would stay.
  const std::set<std::string> standard{"0", "1", "2"};
  WaitFor([&] { return DescriptorsOf(started) == standard; }, 2s);
  EXPECT_EQ(DescriptorsOf(started), standard);
  ::kill(started, SIGKILL);
  ::close(file);
  ::close(listener);
}

}  // namespace
