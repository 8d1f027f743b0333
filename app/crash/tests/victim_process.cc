/*
 * Starts programs from a prepared program folder and observes what they leave behind. The
 * ProgramFolder constructor lays out the folder, Start spawns a program from it with the parent's
 * environment plus overrides, and WaitForEnd reaps the pid that Start returned. RunShell and
 * OfferRunsDone inspect side effects.
 */
#include "app/crash/tests/victim_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "app/crash/report_layout.h"
#include "app/crash/tests/crash_flow_support.h"
#include "tests/support/sandbox.h"

extern char** environ;

ProgramFolder::ProgramFolder(const std::filesystem::path& folder, bool without_sender)
    : folder_(folder) {
  LayOutProgramFolder(folder_, "", without_sender);
}

std::vector<std::filesystem::path> ProgramFolder::FinishedReports() const {
  return ListPendingReports(Reports());
}

std::string ProgramFolder::LogText() const {
  return ReadLogFolder(Logs());
}

pid_t ProgramFolder::Start(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) const {
  std::map<std::string, std::string> merged;
  // Entries without '=' are dropped, and when a name repeats the later entry wins; the caller's
  // overrides then replace any inherited value.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    auto equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [key, value] : environment) merged[key] = value;
  std::vector<std::string> env_text;
  for (const auto& [key, value] : merged) env_text.push_back(key + "=" + value);
  std::vector<char*> env;
  // The pointers point into env_text's strings, so env_text must stay alive until posix_spawn has
  // used them.
  for (auto& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);

  // The program is resolved inside folder_, and the chdir action also makes the folder the child's
  // working directory.
  std::string path = (folder_ / program).string();
  std::vector<std::string> argv_text = {path};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& entry : argv_text) argv.push_back(entry.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
  pid_t child = -1;
  // When the spawn fails, -1 is returned in place of a pid.
  if (posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
    child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Polls waitpid with WNOHANG until the deadline. On timeout the child is killed and reaped and
// nullopt is returned. A child killed by SIGSEGV gives exited false, exit_code -1 and signal 11.
std::optional<ProcessEnd> WaitForEnd(pid_t child, std::chrono::milliseconds deadline) {
  ProcessEnd end;
  int status = 0;
  const bool ended =
      testing_support::WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, deadline);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
  }
  end.exited = WIFEXITED(status);
  end.exit_code = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

// Trailing newlines and blanks are trimmed, and a failed popen gives empty text.
std::string RunShell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

// Taking the exclusive lock without blocking succeeds only if no process holds it, meaning no
// offer run is still going; closing the descriptor releases it again.
bool OfferRunsDone(const std::filesystem::path& reports) {
  int fd = open((reports / ".offer.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;  // no offer run ever started
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}
