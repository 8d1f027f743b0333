// A second start of the downloader on the same folder, as a second double-click
// makes it, and what the downloader hands on to the programs it starts.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/e2e/e2e_fixture.h"
#include "ui/skin/ids/downloader_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

bool IsAbove(unsigned long upper, unsigned long lower) {
  const auto order = StackingOrder();
  auto u = std::find(order.begin(), order.end(), upper);
  auto l = std::find(order.begin(), order.end(), lower);
  return u != order.end() && l != order.end() && u > l;
}

int CountWindows(const std::string& title) {
  auto out = Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  if (!out) return 0;
  return static_cast<int>(std::count(out->begin(), out->end(), '\n'));
}

// A window of another program covering the screen, as the player's other
// windows would cover the downloader.
class CoveringWindow {
 public:
  CoveringWindow() {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execlp("xmessage", "xmessage", "-title", "cover", "-geometry", "1280x1024+0+0", "cover",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~CoveringWindow() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

TEST_F(DownloaderTest, ASecondStartBringsTheRunningWindowToTheFrontAndEnds) {
  ASSERT_TRUE(install_->Start());
  const auto window = FindWindow("DownLoader", 30s);
  ASSERT_TRUE(window) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 20s));

  CoveringWindow cover;
  const auto covering = FindWindow("cover", 20s);
  ASSERT_TRUE(covering);
  // xdotool names the client window; without a window manager it is the top level.
  ASSERT_TRUE(WaitFor([&] { return IsAbove(*covering, *window); }, 10s));

  EXPECT_EQ(install_->StartAnotherAndWait(60s), 0) << "the second start must end by itself";
  EXPECT_TRUE(install_->Running()) << "the first downloader goes on";
  EXPECT_EQ(CountWindows("DownLoader"), 1);
  EXPECT_TRUE(WaitFor([&] { return IsAbove(*window, *covering); }, 10s))
      << "the running window is brought to the front";
  EXPECT_EQ(Events(), std::vector<std::string>{"open"}) << "one downloader, one \"open\"";

  // The lock goes with the process: after it ends, a start is a first start again.
  ASSERT_TRUE(RequestClose(*window));
  ASSERT_TRUE(install_->WaitForExit(60s).has_value());
  ForgetReports();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(FindWindow("DownLoader", 30s)) << install_->Log();
  EXPECT_TRUE(WaitForEvent("open", 20s));
}

// The TCP ports listened on, each with its socket inode, from /proc/net/tcp and tcp6.
std::map<int, std::set<std::string>> ListeningSockets() {
  std::map<int, std::set<std::string>> ports;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      if (state != "0A") continue;
      const int port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
      ports[port].insert("socket:[" + inode + "]");
    }
  }
  return ports;
}

// Socket inodes the process holds open.
std::set<std::string> SocketsOf(pid_t pid) {
  std::set<std::string> sockets;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code linkError;
    const std::string target = fs::read_symlink(it->path(), linkError).string();
    if (target.rfind("socket:", 0) == 0) sockets.insert(target);
  }
  return sockets;
}

// Who holds socket, as "pid command" lines, to say what kept it.
std::string HoldersOf(const std::string& socket) {
  std::string holders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!SocketsOf(std::stoi(name)).count(socket)) continue;
    std::string command = ReadFileBytes(entry.path() / "cmdline");
    std::replace(command.begin(), command.end(), '\0', ' ');
    holders += name + " " + command + "\n";
  }
  return holders;
}

// The game keeps running after the downloader is gone; what it inherited stays
// with it. It must hold none of the downloader's sockets, and the port the
// downloader listened on is free once the downloader has ended.
TEST_F(DownloaderTest, TheStartedGameHoldsNoSocketAndLeavesTheListenPortFree) {
  ASSERT_NO_FATAL_FAILURE(DownloadToTheFinish());

  // The sockets the downloader itself listens on, by port.
  const std::set<std::string> downloaderSockets = SocketsOf(install_->Pid());
  std::map<int, std::set<std::string>> ours;
  for (const auto& [port, sockets] : ListeningSockets()) {
    for (const auto& socket : sockets)
      if (downloaderSockets.count(socket)) ours[port].insert(socket);
  }
  ASSERT_FALSE(ours.empty()) << "the downloader listens for peers";

  // A stand-in game that stays: it records its pid and then waits.
  const fs::path launcher = GameFolder() / "GameLauncher.exe";
  testing_support::WriteFileBytes(
      launcher, "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/game.pid\"\nexec sleep 600\n");
  fs::permissions(launcher, fs::perms::owner_all);
  ASSERT_TRUE(Click(downloader_ids::kBtnInstall));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(GameFolder() / "game.pid"); }, 20s));
  ASSERT_TRUE(WaitForEvent("launch", 20s));
  EXPECT_EQ(install_->WaitForExit(30s), 0);
  const pid_t game = std::stoi(ReadFileBytes(GameFolder() / "game.pid"));
  ASSERT_EQ(::kill(game, 0), 0) << "the game is still running";

  EXPECT_EQ(SocketsOf(game), std::set<std::string>{});
  // Its listening sockets go away with it (the kernel finishes closing them a
  // moment after the process is reaped); another program may take the port
  // anew, as tests run beside this one.
  auto stillHeld = [&] {
    std::string held;
    auto now = ListeningSockets();
    for (const auto& [port, sockets] : ours) {
      for (const auto& socket : sockets)
        if (now[port].count(socket))
          held += "port " + std::to_string(port) + ": " + HoldersOf(socket);
    }
    return held;
  };
  EXPECT_TRUE(WaitFor([&] { return stillHeld().empty(); }, 10s)) << stillHeld();
  ::kill(game, SIGKILL);
}

}  // namespace
}  // namespace e2e
