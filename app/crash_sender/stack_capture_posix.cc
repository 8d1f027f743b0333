#include <cxxabi.h>
#include <libunwind-ptrace.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/crash_sender/stack_capture.h"

namespace {

constexpr int kMaxFrames = 128;

std::string Demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (readable == nullptr) return name;
  std::string result = readable;
  std::free(readable);
  return result;
}

std::string ThreadName(ProcessId pid, ProcessId tid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Stops tid without sending it a signal, so the process sees nothing afterwards.
Outcome AttachThread(pid_t tid) {
  if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0)
    return Outcome::FromErrno("cannot attach", errno);
  if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) {
    const int error = errno;
    ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    return Outcome::FromErrno("cannot stop", error);
  }
  int status = 0;
  while (waitpid(tid, &status, __WALL) < 0) {
    if (errno != EINTR) {
      const int error = errno;
      ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
      return Outcome::FromErrno("cannot wait for the stop", error);
    }
  }
  return Outcome::Ok();
}

void Unwind(unw_addr_space_t space, ThreadStack& stack) {
  void* context = _UPT_create(static_cast<pid_t>(stack.tid));
  if (context == nullptr) {
    stack.error = "cannot create the unwinding context";
    return;
  }
  unw_cursor_t cursor;
  int status = unw_init_remote(&cursor, space, context);
  if (status < 0) {
    stack.error = std::string("cannot start unwinding: ") + unw_strerror(status);
  } else {
    for (int depth = 0; depth < kMaxFrames; ++depth) {
      StackFrame frame;
      unw_word_t ip = 0;
      if (unw_get_reg(&cursor, UNW_REG_IP, &ip) < 0 || ip == 0) break;
      frame.ip = ip;
      // libunwind flags the frame the signal interrupted; the one above it,
      // already recorded, is the kernel's trampoline.
      if (unw_is_signal_frame(&cursor) > 0 && !stack.frames.empty())
        stack.frames.back().signal_frame = true;
      char name[512];
      unw_word_t offset = 0;
      if (unw_get_proc_name(&cursor, name, sizeof(name), &offset) == 0) {
        frame.function = Demangle(name);
        frame.function_offset = offset;
      }
      stack.frames.push_back(std::move(frame));
      if (depth + 1 == kMaxFrames) {
        stack.error = "cut after " + std::to_string(kMaxFrames) + " frames";
        break;
      }
      status = unw_step(&cursor);
      if (status <= 0) {
        if (status < 0) stack.error = std::string("unwinding stopped: ") + unw_strerror(status);
        break;
      }
    }
  }
  _UPT_destroy(context);
}

}  // namespace

std::vector<ProcessId> ListThreads(ProcessId pid) {
  std::vector<ProcessId> threads;
  std::error_code ec;
  std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (std::filesystem::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
    // Parsed from a string of our own: rest points into it, and a temporary
    // path's c_str() would be gone before rest is read.
    const std::string name = it->path().filename().string();
    char* rest = nullptr;
    long tid = std::strtol(name.c_str(), &rest, 10);
    if (rest != nullptr && *rest == '\0' && tid > 0) threads.push_back(tid);
  }
  std::sort(threads.begin(), threads.end());
  return threads;
}

CapturedStacks CaptureStacks(ProcessId pid) {
  CapturedStacks captured;
  std::vector<ThreadStack>& stacks = captured.threads;
  std::set<ProcessId> seen;
  std::vector<ProcessId> attached;
  // Threads may start while the others are being stopped; list until no new ones.
  for (bool found_new = true; found_new;) {
    found_new = false;
    for (ProcessId tid : ListThreads(pid)) {
      if (!seen.insert(tid).second) continue;
      found_new = true;
      ThreadStack stack;
      stack.tid = tid;
      stack.name = ThreadName(pid, tid);
      if (Outcome attach = AttachThread(static_cast<pid_t>(tid)); attach)
        attached.push_back(tid);
      else
        stack.error = attach.message();
      stacks.push_back(std::move(stack));
    }
  }
  if (attached.empty())
    captured.outcome =
        Outcome::Error("no thread of process " + std::to_string(pid) + " could be attached");

  unw_addr_space_t space = unw_create_addr_space(&_UPT_accessors, 0);
  for (auto& stack : stacks) {
    if (std::find(attached.begin(), attached.end(), stack.tid) == attached.end()) continue;
    if (space != nullptr) Unwind(space, stack);
  }
  if (space != nullptr) unw_destroy_addr_space(space);
  for (ProcessId tid : attached) ptrace(PTRACE_DETACH, static_cast<pid_t>(tid), nullptr, nullptr);
  return captured;
}
