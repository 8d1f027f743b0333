// The lock is a byte of the lock file, held with LockFileEx: the system drops it
// with the handle, however the process ends.
#include <windows.h>

#include "app/crash_sender/offer_lock.h"
#include "base/core/long_path_win32.h"

OfferLock::OfferLock(const std::filesystem::path& folder) {
  const std::wstring name = LongWin32Path(folder / ".offer.lock");
  // Shared: the other run must open it to find it locked.
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  file_ = reinterpret_cast<NativeHandle>(file);
  OVERLAPPED at = {};
  held_ = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

OfferLock::~OfferLock() {
  // The HANDLE the NativeHandle carries.
  if (file_ != kNoNativeHandle)
    ::CloseHandle(reinterpret_cast<HANDLE>(file_));  // NOLINT(performance-no-int-to-ptr)
}
