#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "app/crash/crash_handlers.h"
#include "app/crash/sender_command.h"
#include "app/crash/termination_reason.h"
#include "base/system/process_posix.h"

extern char** environ;

namespace {

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// How long the crashed process waits for the sender to collect its report. The
// dialog runs in a separate, detached process, so this only bounds a stuck collector.
constexpr int kSenderWaitSeconds = 60;
constexpr std::size_t kAltStackSize = std::size_t{64} * 1024;

std::atomic<SenderCommand*> g_command{nullptr};
std::atomic<bool> g_crashing{false};
std::array<struct sigaction, kFatalSignals.size()> g_previous{};
std::terminate_handler g_previous_terminate = nullptr;
std::new_handler g_previous_new_handler = nullptr;
std::vector<char> g_alt_stack;
// Why the process is about to abort, when it was not a plain signal.
char g_reason[512] = "";

void StartSenderAndWait(SenderCommand& command) {
  int gate[2];
  if (pipe2(gate, O_CLOEXEC) != 0) gate[0] = gate[1] = -1;
  // _Fork skips the atfork handlers: malloc's would deadlock if the crash
  // happened while its lock was held.
  pid_t child = _Fork();
  if (child == 0) {
    // Hold until the parent has allowed us to trace it.
    if (gate[1] >= 0) close(gate[1]);
    char token;
    if (gate[0] >= 0) {
      while (read(gate[0], &token, 1) < 0 && errno == EINTR) {
      }
    }
    CloseDescriptorsOnExec();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(command.Program(), command.Argv(), environ);
    _exit(127);
  }
  if (gate[0] >= 0) close(gate[0]);
  if (child > 0) {
    // Yama's ptrace_scope=1 only lets ancestors trace; the sender is our child.
    prctl(PR_SET_PTRACER, child, 0, 0, 0);
  }
  if (gate[1] >= 0) {
    while (write(gate[1], "g", 1) < 0 && errno == EINTR) {
    }
    close(gate[1]);
  }
  if (child < 0) return;
  const struct timespec step = {0, 50L * 1000 * 1000};
  for (int waited = 0; waited < kSenderWaitSeconds * 20; ++waited) {
    pid_t done = waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    nanosleep(&step, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  if (g_crashing.exchange(true)) {
    // Another thread is already reporting; the process dies when it is done.
    for (;;) pause();
  }
  SenderCommand* command = g_command.load();
  if (command != nullptr) {
    command->SetCrash(getpid(), syscall(SYS_gettid), signal_number, info ? info->si_code : 0,
                      info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0);
    command->SetReason(g_reason);
    StartSenderAndWait(*command);
  }
  // Die of the original signal: it stays blocked until this handler returns,
  // then the default action ends the process (a faulting instruction faults again).
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), signal_number);
}

void OnTerminate() {
  CopyTextSafe(DescribeTermination().c_str(), g_reason, sizeof(g_reason));
  std::abort();
}

void OnAllocationFailure() {
  CopyTextSafe("allocation failure (operator new)", g_reason, sizeof(g_reason));
  std::abort();
}

}  // namespace

const char kSenderProgramName[] = "crash-sender";

Outcome InstallCrashHandlers(SenderCommand* command) {
  g_command.store(command);
  g_crashing.store(false);
  g_reason[0] = '\0';

  // A stack overflow leaves no stack to run the handler on.
  g_alt_stack.assign(kAltStackSize, 0);
  stack_t alt = {};
  alt.ss_sp = g_alt_stack.data();
  alt.ss_size = g_alt_stack.size();
  sigaltstack(&alt, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second fault while reporting (say SIGSEGV inside the SIGABRT handler)
  // must kill the process, not wait for a report that will never finish: the
  // kernel ends a process whose faulting signal is blocked.
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFatalSignals) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (sigaction(kFatalSignals[i], &action, &g_previous[i]) != 0) {
      int saved = errno;
      for (std::size_t j = 0; j < i; ++j) sigaction(kFatalSignals[j], &g_previous[j], nullptr);
      g_command.store(nullptr);
      return Outcome::FromErrno("Cannot set the crash handlers", saved);
    }
  }
  g_previous_terminate = std::set_terminate(OnTerminate);
  g_previous_new_handler = std::set_new_handler(OnAllocationFailure);
  return Outcome::Ok();
}

void RemoveCrashHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &g_previous[i], nullptr);
  std::set_terminate(g_previous_terminate);
  std::set_new_handler(g_previous_new_handler);
  g_command.store(nullptr);
}

void SetCrashHandlersWindow(unsigned long window) {
  if (SenderCommand* command = g_command.load()) command->SetWindow(window);
}
