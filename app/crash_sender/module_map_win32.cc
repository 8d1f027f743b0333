// The crashed process's modules through the Toolhelp snapshot: each module's
// image is one range, its file offset the image's own (0 at the load base).
#include <windows.h>
// After windows.h: it needs its types.
#include <tlhelp32.h>

#include "app/crash_sender/module_map.h"
#include "base/core/text.h"

std::vector<MappedRange> ReadModuleMap(ProcessId pid) {
  std::vector<MappedRange> ranges;
  HANDLE snapshot =
      ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, static_cast<DWORD>(pid));
  if (snapshot == INVALID_HANDLE_VALUE) return ranges;
  MODULEENTRY32W module = {};
  module.dwSize = sizeof module;
  for (BOOL more = ::Module32FirstW(snapshot, &module); more;
       more = ::Module32NextW(snapshot, &module)) {
    MappedRange range;
    range.start = reinterpret_cast<std::uint64_t>(module.modBaseAddr);
    range.end = range.start + module.modBaseSize;
    range.permissions = "r-xp";
    range.path = WideToUtf8(module.szExePath);
    ranges.push_back(std::move(range));
  }
  ::CloseHandle(snapshot);
  return ranges;
}

std::filesystem::path ProcessExecutable(ProcessId pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return {};
  wchar_t name[MAX_PATH * 4];
  DWORD length = MAX_PATH * 4;
  const bool found = ::QueryFullProcessImageNameW(process, 0, name, &length);
  ::CloseHandle(process);
  if (!found) return {};
  return std::filesystem::path(std::wstring(name, length));
}

std::string SystemDescription() {
  // The version the system really has: GetVersionEx answers what the program's
  // manifest claims to support.
  using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto get_version = reinterpret_cast<GetVersion>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (get_version == nullptr || get_version(&version) != 0) return "Windows";
  SYSTEM_INFO system = {};
  ::GetNativeSystemInfo(&system);
  const char* machine = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x86_64"
                        : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? "arm64"
                                                                                        : "x86";
  return "Windows " + std::to_string(version.dwMajorVersion) + "." +
         std::to_string(version.dwMinorVersion) + "." + std::to_string(version.dwBuildNumber) +
         " " + machine;
}
