// On Windows the stacks travel in the report's minidump, which the receiver's
// debugger unwinds with the program's own unwind tables and symbols. The text
// only lists the threads by id and name; the frames are left to the dump.
#include <windows.h>
// After windows.h: it needs its types.
#include <tlhelp32.h>

#include <algorithm>

#include "app/crash/report_layout.h"
#include "app/crash_sender/stack_capture.h"
#include "base/core/text.h"

namespace {

// The name the thread was given (SetThreadDescription); looked up, as the
// headers this is built with do not declare it.
std::string ThreadName(ProcessId tid) {
  using Describe = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto describe = reinterpret_cast<Describe>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "GetThreadDescription")));
  if (describe == nullptr) return {};
  HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(tid));
  if (thread == nullptr) return {};
  std::string name;
  PWSTR description = nullptr;
  if (SUCCEEDED(describe(thread, &description)) && description != nullptr) {
    name = WideToUtf8(description);
    ::LocalFree(description);
  }
  ::CloseHandle(thread);
  return name;
}

}  // namespace

std::vector<ProcessId> ListThreads(ProcessId pid) {
  std::vector<ProcessId> threads;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 thread = {};
  thread.dwSize = sizeof thread;
  for (BOOL more = ::Thread32First(snapshot, &thread); more;
       more = ::Thread32Next(snapshot, &thread)) {
    if (thread.th32OwnerProcessID == static_cast<DWORD>(pid))
      threads.push_back(thread.th32ThreadID);
  }
  ::CloseHandle(snapshot);
  std::sort(threads.begin(), threads.end());
  return threads;
}

CapturedStacks CaptureStacks(ProcessId pid) {
  CapturedStacks captured;
  for (ProcessId tid : ListThreads(pid)) {
    ThreadStack stack;
    stack.tid = tid;
    stack.name = ThreadName(tid);
    stack.error = std::string("frames in ") + kReportMinidumpName;
    captured.threads.push_back(std::move(stack));
  }
  if (captured.threads.empty())
    captured.outcome = Outcome::Error("no thread of process " + std::to_string(pid) + " was found");
  return captured;
}
