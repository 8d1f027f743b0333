// How a fallible call says how it went.
//
// The convention of the base layer, the engine, the loader, the folder and the
// report APIs: a call that can fail returns Outcome (nothing else to give back)
// or Result<T> (a value on success). Both are [[nodiscard]]: a caller handles
// the failure, or drops it on purpose with `(void)` and a comment saying why.
// A failure carries a message for the log and, where the operating system gave
// one, its errno value (0 otherwise). Where the interface fixes what callers
// see (1/0 to a page script, a value over a protocol), that value is produced
// at that boundary from an Outcome. (Not "Status": Xlib, which GTK's X11
// headers bring in, defines that name as a macro.)
#pragma once

#include <optional>
#include <string>
#include <utility>

// The two types speak the standard library's vocabulary (ok(), value(),
// message(), as std::optional and std::expected do), which every caller already
// reads; the project's CamelCase for methods would only make them look foreign.
// NOLINTBEGIN(readability-identifier-naming)
class [[nodiscard]] Outcome {
 public:
  Outcome() = default;  // success

  static Outcome Ok() { return Outcome(); }
  static Outcome Error(std::string message, int system_error = 0) {
    Outcome status;
    status.failed_ = true;
    status.message_ = std::move(message);
    status.system_error_ = system_error;
    return status;
  }
  // A failure from errno: "<what>: <strerror(error)>".
  static Outcome FromErrno(const std::string& what, int error);

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return message_; }
  // The errno value behind the failure, 0 when none.
  int system_error() const { return system_error_; }

 private:
  bool failed_ = false;
  std::string message_;
  int system_error_ = 0;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to success
  // failure is an error; a Result holds a value or says why there is none.
  Result(Outcome failure) : outcome_(std::move(failure)) {}  // NOLINT: a failure converts too

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Outcome& outcome() const { return outcome_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }

 private:
  std::optional<T> value_;
  Outcome outcome_;
};
// NOLINTEND(readability-identifier-naming)
