#include "base/log/log_file.h"

#include <cstdio>
#include <string>

#include "base/core/folders.h"
#include "base/core/utf8.h"
#include "base/core/utf8_path.h"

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
  if (file_ != kNoNativeHandle || path_.empty()) return;
  file_ = OpenForAppend(path_);
}

bool CLogFile::IsOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return file_ != kNoNativeHandle;
}

void CLogFile::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  if (file_ != kNoNativeHandle) CloseFile(file_);
  file_ = kNoNativeHandle;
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
    if (file_ == kNoNativeHandle) return;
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
  if (file_ == kNoNativeHandle) return;
  Append(file_, FormatPrefix(clock_()));
  Append(file_, message);
}
