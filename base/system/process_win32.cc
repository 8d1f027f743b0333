#include <windows.h>
// After windows.h: COM and the shell need its types.
#include <objbase.h>
#include <shellapi.h>

#include <cerrno>
#include <string>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/core/win32_error.h"
#include "base/system/process.h"

namespace {

// One argument as the C runtime and CommandLineToArgvW split a command line:
// quotes around it when it holds a blank or a quote (or is empty), a quote
// escaped by a backslash, and backslashes doubled only where a quote follows.
// Whatever the argument says, it stays one argument and nothing more.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    backslashes = 0;
    line += c;
  }
  // The closing quote must not be escaped by the argument's own backslashes.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// A name with a NUL would be cut short by the system: refused instead.
bool HasNul(const std::string& text) {
  return text.find('\0') != std::string::npos;
}

std::wstring SystemPath(const std::filesystem::path& path) {
  std::wstring wide = path.wstring();
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

}  // namespace

Outcome StartDetached(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder) {
  const std::string name = PathToUtf8(program);
  const std::wstring application = SystemPath(program);
  // The program's own name comes first, always quoted: the runtime reads the
  // first argument up to the next quote, without escapes, and a path holds no
  // quote.
  std::wstring line = L"\"" + application + L"\"";
  for (const std::string& argument : arguments) {
    if (HasNul(argument))
      return Outcome::Error("cannot start " + name + ": NUL in an argument", EINVAL);
    line += L' ';
    AppendQuoted(line, Utf8ToWide(argument));
  }
  const std::wstring folder = SystemPath(workingFolder);
  if (!folder.empty()) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return FromWin32Error("cannot start " + name + " in " + PathToUtf8(workingFolder),
                            ERROR_PATH_NOT_FOUND);
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // The application name is given, so the system never searches for the
  // program or reads it out of the command line. No handle is inherited and a
  // console program gets no console: it runs on its own, like a program the
  // user started.
  if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    const DWORD error = ::GetLastError();
    // A file that is no program: as the other platforms say of it.
    if (error == ERROR_BAD_EXE_FORMAT || error == ERROR_EXE_MACHINE_TYPE_MISMATCH)
      return Outcome::Error("cannot start " + name + ": " + Win32ErrorText(error), EACCES);
    return FromWin32Error("cannot start " + name, error);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return Outcome::Ok();
}

Outcome OpenWithDefaultHandler(const std::string& target) {
  if (HasNul(target)) return Outcome::Error("cannot open " + target + ": NUL in the name", EINVAL);
  // Some handlers are shell extensions that want a single-threaded apartment.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring file = Utf8ToWide(target);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // NOASYNC: the call may return before a handler is running otherwise, and
  // the caller's thread may end. No message box: the caller reports failures.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  const bool opened = ::ShellExecuteExW(&info);
  const DWORD error = ::GetLastError();
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (!opened) return FromWin32Error("cannot open " + target, error);
  return Outcome::Ok();
}

bool IsExecutableFile(const std::filesystem::path& path) {
  // What CreateProcessW can start itself: a Windows program image.
  const std::wstring name = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  DWORD kind = 0;
  return ::GetBinaryTypeW(name.c_str(), &kind) &&
         (kind == SCS_64BIT_BINARY || kind == SCS_32BIT_BINARY);
}
