#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/crash_sender/offer_lock.h"

OfferLock::OfferLock(const std::filesystem::path& folder) {
  const int fd = open((folder / ".offer.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  file_ = fd;
  held_ = flock(fd, LOCK_EX | LOCK_NB) == 0;
}

OfferLock::~OfferLock() {
  if (file_ != kNoNativeHandle) close(static_cast<int>(file_));
}
