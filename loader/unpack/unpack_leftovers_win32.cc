#include <windows.h>

#include <string>

#include "loader/unpack/unpack_leftovers.h"

namespace {

// Hidden, and no entry of a package: the runs' meeting point.
constexpr wchar_t kRunLockName[] = L".thistle.lock";

bool LockFirstByte(HANDLE file, DWORD flags) {
  OVERLAPPED at{};
  return ::LockFileEx(file, flags, 0, 1, 0, &at) != FALSE;
}

}  // namespace

std::unique_ptr<UnpackRun> UnpackRun::Begin(const std::filesystem::path& folder,
                                            const std::vector<std::filesystem::path>& places,
                                            std::FILE* out) {
  const std::wstring lock = (folder / kRunLockName).wstring();
  const HANDLE file = ::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  // Without a lock file (a full disk, a read-only folder) nobody can be told
  // apart; leftovers then wait for a start that can.
  if (file == INVALID_HANDLE_VALUE) {
    return std::unique_ptr<UnpackRun>(new UnpackRun(kNoNativeHandle, false));
  }
  const bool alone =
      LockFirstByte(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
  if (alone) {
    for (const auto& place : places) RemoveUnpackLeftovers(place, out);
    OVERLAPPED at{};
    ::UnlockFileEx(file, 0, 1, 0, &at);
  }
  // From now on a share: later runs see this one alive.
  LockFirstByte(file, 0);
  return std::unique_ptr<UnpackRun>(new UnpackRun(reinterpret_cast<NativeHandle>(file), alone));
}

UnpackRun::~UnpackRun() {
  if (handle_ != kNoNativeHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
