// The minidump through the system's dbghelp.dll (every Windows 10 and 11 has
// MiniDumpWriteDump). The exception pointers are the crashed process's own
// (ClientPointers): its handler passed their address and waits while this runs.
#include <windows.h>
// After windows.h: it needs its types.
#include <dbghelp.h>

#include "app/crash_sender/process_dump.h"
#include "base/core/long_path_win32.h"
#include "base/core/utf8_path.h"
#include "base/core/win32_error.h"

namespace {

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

bool ProcessDumpsSupported() {
  return true;
}

Outcome WriteProcessDump(const CrashFacts& crash, const std::filesystem::path& file) {
  const auto pid = static_cast<DWORD>(crash.pid);
  const OwnedHandle process(
      ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_DUP_HANDLE, FALSE, pid));
  if (!process.Valid()) return FromLastWin32Error("cannot open process " + std::to_string(pid));
  const std::wstring name = LongWin32Path(file);
  const OwnedHandle out(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.Valid()) return FromLastWin32Error("cannot create " + PathToUtf8(file));

  MINIDUMP_EXCEPTION_INFORMATION exception = {};
  exception.ThreadId = static_cast<DWORD>(crash.tid);
  // An address in the crashed process, read there by dbghelp (ClientPointers).
  exception.ExceptionPointers =
      reinterpret_cast<PEXCEPTION_POINTERS>(crash.context);  // NOLINT(performance-no-int-to-ptr)
  exception.ClientPointers = TRUE;
  // Stacks, threads and modules: what a debugger needs to show where each
  // thread was, and no heap (nothing the player typed or the program held).
  const auto kind = static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo |
                                               MiniDumpWithUnloadedModules);
  if (!::MiniDumpWriteDump(process.Get(), pid, out.Get(), kind,
                           crash.context != 0 ? &exception : nullptr, nullptr, nullptr))
    return FromLastWin32Error("cannot write the minidump");
  return Outcome::Ok();
}
