// Stacks of every thread of a stopped-in-place process, unwound from outside
// (here through ptrace and libunwind). Only return addresses and symbol names are
// taken; no memory of the process is copied into the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/outcome.h"
#include "base/system/process.h"

struct StackFrame {
  std::uint64_t ip = 0;
  std::string function;  // demangled; empty when unknown
  std::uint64_t function_offset = 0;
  bool signal_frame = false;  // the kernel's signal trampoline
};

struct ThreadStack {
  ProcessId tid = 0;
  std::string name;  // from /proc/<pid>/task/<tid>/comm
  std::vector<StackFrame> frames;
  std::string error;  // why the stack is missing or cut short
};

struct CapturedStacks {
  // One entry per thread found, each saying why its stack is missing if it is.
  std::vector<ThreadStack> threads;
  // A failure when no thread could be attached.
  Outcome outcome;
};

// Attaches to every thread of pid, unwinds each, detaches. The threads are
// stopped only while this runs.
CapturedStacks CaptureStacks(ProcessId pid);

// The threads' ids as the system lists them.
std::vector<ProcessId> ListThreads(ProcessId pid);
