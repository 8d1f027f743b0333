#include "app/crash/tests/victim_process_win32.h"

#include <windows.h>

#include "app/crash/report_layout.h"
#include "app/crash/tests/crash_flow_support.h"
#include "base/core/text.h"

namespace {

HANDLE AsHandle(NativeHandle handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::string& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : Utf8ToWide(argument)) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// This process's environment with the extra entries, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& extra) {
  std::map<std::wstring, std::wstring> merged;
  wchar_t* block = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    const auto equals = text.find(L'=', 1);
    if (equals != std::wstring::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  ::FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : extra) merged[Utf8ToWide(name)] = Utf8ToWide(value);
  std::wstring out;
  for (const auto& [name, value] : merged) out += name + L"=" + value + L'\0';
  return out + L'\0';
}

}  // namespace

RunningProgram::~RunningProgram() {
  if (process_ != kNoNativeHandle) ::CloseHandle(AsHandle(process_));
}

std::optional<unsigned long> RunningProgram::WaitForEnd(std::chrono::milliseconds deadline) {
  if (::WaitForSingleObject(AsHandle(process_), static_cast<DWORD>(deadline.count())) !=
      WAIT_OBJECT_0) {
    ::TerminateProcess(AsHandle(process_), 1);
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(AsHandle(process_), &code);
  return code;
}

ProgramFolder::ProgramFolder(const std::filesystem::path& folder, bool without_sender)
    : folder_(folder) {
  LayOutProgramFolder(folder_, ".exe", without_sender);
}

std::vector<std::filesystem::path> ProgramFolder::FinishedReports() const {
  return ListPendingReports(Reports());
}

std::string ProgramFolder::LogText() const {
  return ReadLogFolder(folder_ / "logs");
}

std::unique_ptr<RunningProgram> ProgramFolder::Start(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) const {
  const std::wstring path = (folder_ / program).wstring();
  std::wstring line = L"\"" + path + L"\"";
  for (const auto& argument : arguments) line += L" " + Quoted(argument);
  std::wstring block = EnvironmentBlock(environment);
  const std::wstring folder = folder_.wstring();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, block.data(), folder.c_str(), &startup,
                        &process))
    return std::make_unique<RunningProgram>(kNoNativeHandle);
  ::CloseHandle(process.hThread);
  return std::make_unique<RunningProgram>(reinterpret_cast<NativeHandle>(process.hProcess));
}

bool OfferRunsDone(const std::filesystem::path& reports) {
  const std::wstring name = (reports / ".offer.lock").wstring();
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;  // no offer run ever started
  OVERLAPPED at = {};
  const bool free =
      ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
  ::CloseHandle(file);
  return free;
}

bool CloseVictimWindow() {
  HWND window = ::FindWindowW(L"CrashVictim", L"crash victim");
  return window != nullptr && ::PostMessageW(window, WM_CLOSE, 0, 0);
}
