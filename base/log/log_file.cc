#include "base/log/log_file.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "base/core/folders.h"
#include "base/core/utf8.h"
#include "base/core/utf8_path.h"
#include "base/core/write_all.h"

namespace {

std::string FormatPrefix(const LogTime& t) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "[%02d:%02d:%02d.%06d] ", t.hour, t.minute, t.second,
                t.millisecond);
  return prefix;
}

}  // namespace

CLogFile& CLogFile::Instance() {
  // Never destroyed: lines may still arrive while the process is ending.
  static CLogFile* instance = new CLogFile(GetModuleFolder() / "logs", &CLogFile::LocalNow);
  return *instance;
}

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

CLogFile::CLogFile(const std::filesystem::path& folder, Clock clock) : clock_(std::move(clock)) {
  // The date is taken once: a run past midnight keeps the file it started with.
  const LogTime today = clock_();
  char name[32];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d.log", today.year, today.month, today.day);
  if (!folder.empty()) {
    CreateFolderPath(PathToUtf8(folder));
    path_ = folder / name;
  }
  Open();
}

CLogFile::~CLogFile() {
  Close();
}

void CLogFile::Open() {
  std::lock_guard<std::mutex> guard(lock_);
  if (fd_ >= 0 || path_.empty()) return;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool CLogFile::IsOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return fd_ >= 0;
}

void CLogFile::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void CLogFile::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VWrite(format, args);
  va_end(args);
}

void CLogFile::VWrite(const char* format, va_list args) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (fd_ < 0) return;
  }
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  std::string message(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(message.data(), message.size(), format, args);
  message.resize(static_cast<std::size_t>(length));
  // The file is UTF-8 throughout; malformed input is repaired on the way.
  WriteLine(RepairUtf8(message));
}

void CLogFile::WriteLine(const std::string& message) {
  std::lock_guard<std::mutex> guard(lock_);
  if (fd_ < 0) return;
  // A line the disk refuses is lost; the log has nowhere to say so.
  (void)WriteAll(fd_, FormatPrefix(clock_()));
  (void)WriteAll(fd_, message);
}
