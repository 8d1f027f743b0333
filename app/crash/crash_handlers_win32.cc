// The crash handlers on Windows. An exception nobody handles reaches the
// process's unhandled-exception filter; a stack overflow is taken earlier, by a
// vectored handler, because the filter would run far down the overflowed stack
// (and a frame of some library might swallow it). abort() arrives as the C
// run-time's SIGABRT, std::terminate and the new-handler as on every platform.
//
// On a crash the handler fills the prepared command line with the process id,
// the crashed thread, the exception and the address of its EXCEPTION_POINTERS
// (the sender reads them from here to write the minidump) and hands it to the
// reporting thread, which starts the sender and waits until its collecting run
// has ended; only then does the process go. That thread has a whole stack of
// its own: after an overflow the crashed thread has barely enough left to
// signal it, never enough for CreateProcessW. Nothing here allocates once the
// crash has happened: the wide command line has its room from the install.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/crash/crash_handlers.h"
#include "app/crash/sender_command.h"
#include "app/crash/termination_reason.h"
#include "base/core/text.h"
#include "base/core/win32_error.h"
#include "base/system/thread_signal_stack.h"

namespace {

// How long the crashed process waits for the sender's collecting run. The
// question to the player is a detached run, so this only bounds a stuck one.
constexpr DWORD kSenderWaitMilliseconds = 60 * 1000;
// Room for the whole command line: the most CreateProcessW takes.
constexpr std::size_t kCommandLineSize = 32768;
// What the run-time's abort() ends a process with.
constexpr UINT kAbortExitCode = 3;
// The exception an abort is reported as: the system's "fatal application exit".
constexpr DWORD kAbortException = 0x40000015;

std::atomic<SenderCommand*> g_command{nullptr};
std::atomic<bool> g_crashing{false};
std::wstring g_program;
std::vector<wchar_t> g_command_line;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;
void* g_vectored = nullptr;
void (*g_previous_abort)(int) = SIG_DFL;
std::terminate_handler g_previous_terminate = nullptr;
std::new_handler g_previous_new_handler = nullptr;
UINT g_previous_error_mode = 0;
// Why the process is about to end, when it was not a plain exception.
char g_reason[512] = "";
// The reporting thread, waiting for g_request; g_done once the sender is through.
HANDLE g_reporter = nullptr;
HANDLE g_request = nullptr;
HANDLE g_done = nullptr;
std::atomic<bool> g_stopping{false};

// Appends UTF-8 text as UTF-16 into the fixed line; false when it does not fit.
bool AppendUtf8(const char* text, int length, wchar_t*& at, wchar_t* end) {
  if (length == 0) return true;
  const int room = static_cast<int>(end - at);
  const int written = ::MultiByteToWideChar(CP_UTF8, 0, text, length, at, room);
  if (written <= 0) return false;
  at += written;
  return true;
}

bool AppendWide(wchar_t c, wchar_t*& at, wchar_t* end) {
  if (at >= end) return false;
  *at++ = c;
  return true;
}

// One argument quoted as CommandLineToArgvW splits it: backslashes doubled only
// before a quote, the quote escaped. The same rule as StartDetached's, without
// a string to build it in.
bool AppendArgument(const char* argument, wchar_t*& at, wchar_t* end) {
  if (!AppendWide(L'"', at, end)) return false;
  int backslashes = 0;
  const char* run = argument;
  for (const char* c = argument;; ++c) {
    if (*c == '\\') {
      ++backslashes;
      continue;
    }
    if (*c == '"' || *c == '\0') {
      // Everything before the backslashes as it is, then the doubled ones.
      if (!AppendUtf8(run, static_cast<int>(c - run) - backslashes, at, end)) return false;
      const int doubled = backslashes * 2 + (*c == '"' ? 1 : 0);
      for (int i = 0; i < doubled; ++i)
        if (!AppendWide(L'\\', at, end)) return false;
      if (*c == '\0') break;
      if (!AppendWide(L'"', at, end)) return false;
      run = c + 1;
    }
    backslashes = 0;
  }
  return AppendWide(L'"', at, end);
}

// The whole command line into g_command_line; the program's name is first.
bool FillCommandLine(SenderCommand& command) {
  wchar_t* at = g_command_line.data();
  wchar_t* const end = at + g_command_line.size() - 1;
  bool first = true;
  for (char* const* argument = command.Argv(); *argument != nullptr; ++argument) {
    if (!first && !AppendWide(L' ', at, end)) return false;
    first = false;
    if (!AppendArgument(*argument, at, end)) return false;
  }
  *at = L'\0';
  return true;
}

void StartSenderAndWait(SenderCommand& command) {
  if (!FillCommandLine(command)) return;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(g_program.c_str(), g_command_line.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
    return;
  ::CloseHandle(process.hThread);
  if (::WaitForSingleObject(process.hProcess, kSenderWaitMilliseconds) != WAIT_OBJECT_0)
    ::TerminateProcess(process.hProcess, 1);
  ::CloseHandle(process.hProcess);
}

DWORD WINAPI RunReporter(void*) {
  ::WaitForSingleObject(g_request, INFINITE);
  if (g_stopping.load()) return 0;
  if (SenderCommand* command = g_command.load()) StartSenderAndWait(*command);
  ::SetEvent(g_done);
  return 0;
}

bool ReporterAlive() {
  return g_reporter != nullptr && ::WaitForSingleObject(g_reporter, 0) == WAIT_TIMEOUT;
}

// The sender's run, on the reporting thread while it is there (the system ends
// it when the process is already exiting), else on this one.
void CollectReport(SenderCommand& command) {
  if (!ReporterAlive()) {
    StartSenderAndWait(command);
    return;
  }
  ::SetEvent(g_request);
  // A little longer than the reporter waits for the sender itself.
  ::WaitForSingleObject(g_done, kSenderWaitMilliseconds + 5000);
}

void StopReporter() {
  if (g_reporter != nullptr) {
    g_stopping.store(true);
    ::SetEvent(g_request);
    ::WaitForSingleObject(g_reporter, INFINITE);
    ::CloseHandle(g_reporter);
  }
  for (HANDLE* event : {&g_request, &g_done}) {
    if (*event != nullptr) ::CloseHandle(*event);
    *event = nullptr;
  }
  g_reporter = nullptr;
}

// The C run-time signal an exception stands for, as the report names it.
int SignalOfException(DWORD code) {
  switch (code) {
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return SIGILL;
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return SIGFPE;
    case kAbortException:
      return SIGABRT;
    default:
      return SIGSEGV;
  }
}

// Reports the crash described by pointers (which must stay valid: the sender
// reads them from this process) and ends the process with exit_code.
[[noreturn]] void ReportAndEnd(EXCEPTION_POINTERS* pointers, UINT exit_code) {
  if (g_crashing.exchange(true)) {
    // Another thread is already reporting; the process ends when it is done.
    for (;;) ::Sleep(INFINITE);
  }
  if (SenderCommand* command = g_command.load()) {
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    command->SetCrash(
        static_cast<long>(::GetCurrentProcessId()), static_cast<long>(::GetCurrentThreadId()),
        SignalOfException(record->ExceptionCode), static_cast<int>(record->ExceptionCode),
        reinterpret_cast<unsigned long long>(record->ExceptionAddress));
    command->SetContext(reinterpret_cast<unsigned long long>(pointers));
    command->SetReason(g_reason);
    CollectReport(*command);
  }
  ::TerminateProcess(::GetCurrentProcess(), exit_code);
  for (;;) ::Sleep(INFINITE);
}

// A crash without an exception (abort, terminate): the record is made here, with
// this thread's registers, so the minidump shows where it happened.
[[noreturn, gnu::noinline]] void ReportFromHere(UINT exit_code) {
  CONTEXT context = {};
  ::RtlCaptureContext(&context);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = kAbortException;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  // The instruction pointer as an address: a number in the CONTEXT.
  record.ExceptionAddress =
      reinterpret_cast<void*>(context.Rip);  // NOLINT(performance-no-int-to-ptr)
  EXCEPTION_POINTERS pointers = {&record, &context};
  ReportAndEnd(&pointers, exit_code);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  ReportAndEnd(pointers, pointers->ExceptionRecord->ExceptionCode);
}

LONG WINAPI OnAnyException(EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW)
    return EXCEPTION_CONTINUE_SEARCH;
  ReportAndEnd(pointers, EXCEPTION_STACK_OVERFLOW);
}

void OnAbort(int) {
  ReportFromHere(kAbortExitCode);
}

void OnTerminate() {
  CopyTextSafe(DescribeTermination().c_str(), g_reason, sizeof(g_reason));
  // Straight to the report: the run-time's abort() may show a box of its own first.
  ReportFromHere(kAbortExitCode);
}

void OnAllocationFailure() {
  CopyTextSafe("allocation failure (operator new)", g_reason, sizeof(g_reason));
  ReportFromHere(kAbortExitCode);
}

}  // namespace

const char kSenderProgramName[] = "crash-sender.exe";

Outcome InstallCrashHandlers(SenderCommand* command) {
  g_program = Utf8ToWide(command->Program());
  g_command_line.assign(kCommandLineSize, L'\0');
  g_command.store(command);
  g_crashing.store(false);
  g_reason[0] = '\0';

  // The main thread's reserve for a stack overflow; every other thread gets
  // its own as it starts (thread_start_win32.cc).
  const ThreadSignalStack main_thread_reserve;
  g_stopping.store(false);
  g_request = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_request != nullptr && g_done != nullptr)
    g_reporter = ::CreateThread(nullptr, 0, RunReporter, nullptr, 0, nullptr);
  // First in line, before any frame of the program could see the overflow.
  g_vectored = g_reporter != nullptr ? ::AddVectoredExceptionHandler(1, OnAnyException) : nullptr;
  if (g_vectored == nullptr) {
    const DWORD error = ::GetLastError();
    StopReporter();
    g_command.store(nullptr);
    return FromWin32Error("Cannot set the crash handlers", error);
  }
  g_previous_filter = ::SetUnhandledExceptionFilter(OnUnhandledException);
  g_previous_abort = std::signal(SIGABRT, OnAbort);
  g_previous_terminate = std::set_terminate(OnTerminate);
  g_previous_new_handler = std::set_new_handler(OnAllocationFailure);
  // The system's own box for a crash would keep the process (and the sender
  // waiting on it) until someone clicks it.
  g_previous_error_mode = ::GetErrorMode();
  ::SetErrorMode(g_previous_error_mode | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  return Outcome::Ok();
}

void RemoveCrashHandlers() {
  if (g_vectored != nullptr) ::RemoveVectoredExceptionHandler(g_vectored);
  g_vectored = nullptr;
  ::SetUnhandledExceptionFilter(g_previous_filter);
  std::signal(SIGABRT, g_previous_abort);
  std::set_terminate(g_previous_terminate);
  std::set_new_handler(g_previous_new_handler);
  ::SetErrorMode(g_previous_error_mode);
  StopReporter();
  g_command.store(nullptr);
}

void SetCrashHandlersWindow(unsigned long window) {
  if (SenderCommand* command = g_command.load()) command->SetWindow(window);
}
