// A layout that cannot be loaded ends the program with the error box
// "加载资源文件失败：<file>" (caption "Duilib") and exit code 1.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/support/damaged_zip.h"
#include "tests/support/sandbox.h"
#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

class LayoutFailureTest : public testing_support::SandboxTest {};

// Runs the probe, answers the box that it shows with Return and returns the
// exit status (or -1 when it did not end in time).
// addressSpace, when given, limits the probe as a machine short of memory would.
int RunProbe(const std::string& folder, const std::string& archive, const std::string& layout,
             bool* boxSeen, rlim_t addressSpace = RLIM_INFINITY) {
  // The probe says which boxes it put up: another test's leftover key press may
  // answer a box before this test's look at the screen finds it.
  const std::string said = (testing_support::MakeTempFolder("probe") / "said.txt").string();
  pid_t child = fork();
  if (child == 0) {
    const struct rlimit limit = {addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &limit);
    int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(null, 2);
    execl(BRAMBLE_LAYOUT_PROBE, BRAMBLE_LAYOUT_PROBE, folder.c_str(), archive.c_str(),
          layout.c_str(), nullptr);
    _exit(127);
  }
  // The box is answered with Return once it is there; a busy machine may need
  // more than one try before the pointer and the key reach it. The key goes in
  // an xdotool run of its own: chained after a search, xdotool sends the press
  // through the X server (the box has the focus) but the release as an event to
  // the box, which is gone by then, and the server keeps Return held down,
  // repeating into whatever window comes next.
  auto exited = [child] {
    siginfo_t info{};
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
  };
  *boxSeen = false;
  const auto boxDeadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < boxDeadline && !exited()) {
    if (Xdotool("search --onlyvisible --limit 1 --name '^Duilib$' mousemove --window %1 30 30") ==
        0) {
      *boxSeen = true;
      std::this_thread::sleep_for(200ms);
      Xdotool("key Return");
    }
    std::this_thread::sleep_for(200ms);
  }
  int status = 0;
  auto end = std::chrono::steady_clock::now() + 10s;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (testing_support::ReadFileBytes(said).find("box Duilib\n") != std::string::npos)
    *boxSeen = true;
  testing_support::RemoveTree(std::filesystem::path(said).parent_path());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LayoutFailureTest, MissingArchiveEntryOrBrokenXmlShowTheBoxAndExitWithOne) {
  std::filesystem::path archive = BRAMBLE_SKIN_ARCHIVE_PATH;
  testing_support::WriteFileBytes(Sandbox() / "broken.xml", "<Window size=\"10,10\"><Container>");
  std::filesystem::create_directories(Sandbox() / "damaged");
  testing_support::WriteFileBytes(
      Sandbox() / "damaged" / "downloader.skin",
      testing_support::ZipDeclaringSize("downloader.xml", "<Window size=\"10,10\"/>",
                                        std::uint64_t(1) << 62));
  struct Case {
    const char* what;
    std::string folder, archive, layout;
    rlim_t addressSpace = RLIM_INFINITY;
  } cases[] = {
      {"no archive", Sandbox().string(), "downloader.skin", "downloader.xml"},
      {"no entry", archive.parent_path().string(), archive.filename().string(), "missing.xml"},
      {"bad XML", Sandbox().string(), "-", "broken.xml"},
      {"entry declaring a huge size", (Sandbox() / "damaged").string(), "downloader.skin",
       "downloader.xml", rlim_t(3) << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool boxSeen = false;
    EXPECT_EQ(RunProbe(c.folder, c.archive, c.layout, &boxSeen, c.addressSpace), 1);
    EXPECT_TRUE(boxSeen);
  }
  // The real skin builds the window.
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(BRAMBLE_LAYOUT_PROBE, BRAMBLE_LAYOUT_PROBE, archive.parent_path().c_str(),
          archive.filename().c_str(), "exit_confirm.xml", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace guitest
