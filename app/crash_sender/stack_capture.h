// Stacks of every thread of a stopped-in-place process, unwound from outside
// through ptrace and libunwind. Only return addresses and symbol names are
// taken; no memory of the process is copied into the result.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct StackFrame {
  std::uint64_t ip = 0;
  std::string function;  // demangled; empty when unknown
  std::uint64_t function_offset = 0;
  bool signal_frame = false;  // the kernel's signal trampoline
};

struct ThreadStack {
  pid_t tid = 0;
  std::string name;  // from /proc/<pid>/task/<tid>/comm
  std::vector<StackFrame> frames;
  std::string error;  // why the stack is missing or cut short
};

// Attaches to every thread of pid, unwinds each, detaches. The threads are
// stopped only while this runs. error is set when no thread could be attached.
std::vector<ThreadStack> CaptureStacks(pid_t pid, std::string* error);

// The threads' ids as /proc lists them.
std::vector<pid_t> ListThreads(pid_t pid);
