#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "base/core/write_all.h"
#include "base/log/log_file.h"  // IWYU pragma: associated

LogTime CLogFile::LocalNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  ::localtime_r(&now.tv_sec, &local);
  return LogTime{local.tm_year + 1900,
                 local.tm_mon + 1,
                 local.tm_mday,
                 local.tm_hour,
                 local.tm_min,
                 local.tm_sec,
                 static_cast<int>(now.tv_nsec / 1000000)};
}

NativeHandle CLogFile::OpenForAppend(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return fd < 0 ? kNoNativeHandle : fd;
}

void CLogFile::CloseFile(NativeHandle file) {
  ::close(static_cast<int>(file));
}

void CLogFile::Append(NativeHandle file, std::string_view bytes) {
  (void)WriteAll(static_cast<int>(file), bytes);
}
