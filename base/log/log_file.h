// The downloader's daily log: one file per calendar day in "logs" beside the
// executable, named by the date of first use; every line gets a local time prefix
// "[hh:mm:ss.mmmmmm] " (milliseconds padded to six digits). Callers end their
// lines with "\r\n". Lines from different threads never interleave. A log that
// cannot be opened drops every line and the program works on.
#pragma once

#include <cstdarg>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "base/core/native_handle.h"

struct LogTime {
  int year, month, day, hour, minute, second, millisecond;
};

class CLogFile {
 public:
  using Clock = std::function<LogTime()>;

  // The process-wide log beside the executable; built and opened on first call.
  static CLogFile& Instance();

  // A log in folder (created when missing) with the given clock; for tests and tools.
  CLogFile(const std::filesystem::path& folder, Clock clock);
  ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // printf-style line of UTF-8 text, standard C conversions only (PRIu64 and
  // the like for sized integers).
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void VWrite(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

  // Closes the file; later lines are dropped.
  void Close();

  // Full path of the day's file (empty when the path could not be built).
  const std::filesystem::path& Path() const { return path_; }
  // False once opening failed or after Close.
  bool IsOpen() const;

  static LogTime LocalNow();

 private:
  void WriteLine(const std::string& message);
  void Open();

  // The file calls, one set per platform.
  static NativeHandle OpenForAppend(const std::filesystem::path& path);
  static void CloseFile(NativeHandle file);
  // A line the disk refuses is lost; the log has nowhere to say so.
  static void Append(NativeHandle file, std::string_view bytes);

  mutable std::mutex lock_;
  Clock clock_;
  std::filesystem::path path_;
  NativeHandle file_ = kNoNativeHandle;  // none: dropping (open failed or closed)
};
