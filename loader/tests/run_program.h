// Runs a program with a given environment and collects its standard output
// and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

inline ProgramRun RunProgram(const std::string& program,
                             const std::vector<std::string>& environment) {
  ProgramRun run;
  int pipeEnds[2];
  // Close-on-exec, so that the only copy the program (and what it starts) holds is its output.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  // Standard error goes to a file: it is short, and a second pipe read after
  // the first could block the program.
  char errorsFile[] = "/tmp/thistle-errors-XXXXXX";
  const int errorsHandle = ::mkostemp(errorsFile, O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (errorsHandle >= 0) posix_spawn_file_actions_adddup2(&actions, errorsHandle, STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned == 0) {
    char piece[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], piece, sizeof piece)) > 0) run.output.append(piece, got);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(pipeEnds[0]);
  if (errorsHandle >= 0) {
    ::close(errorsHandle);
    std::ifstream in(errorsFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    ::unlink(errorsFile);
  }
  return run;
}
