// Whether this machine has the desktop runtime the downloader is built on.
// The loader links none of it: it loads each piece the way the downloader
// will, so that a machine without it gets one plain sentence instead of a
// downloader that dies while loading, unseen.
#pragma once

#include <span>

#include "base/system/process.h"

struct DesktopLibrary {
  const char* soname;   // what the downloader loads
  const char* name;     // what a player knows it by
  const char* package;  // the Debian package that brings it
};

// What the downloader is built on, on this platform.
std::span<const DesktopLibrary> DesktopRuntime();

// Loads the libraries in a child process, so that the caller goes on
// unpacking meanwhile (WebKitGTK takes a few hundred milliseconds to load) and
// nothing of them stays in the caller.
class DesktopRuntimeCheck {
 public:
  explicit DesktopRuntimeCheck(std::span<const DesktopLibrary> libraries);
  // Not trivial everywhere: the Linux side ends its loading child here.
  ~DesktopRuntimeCheck();  // NOLINT(performance-trivially-destructible)
  DesktopRuntimeCheck(const DesktopRuntimeCheck&) = delete;
  DesktopRuntimeCheck& operator=(const DesktopRuntimeCheck&) = delete;

  // The first library that cannot be loaded with everything it needs, or
  // nullptr when all of them can (or the check itself could not be made).
  const DesktopLibrary* FirstMissing();

 private:
  std::span<const DesktopLibrary> libraries_;
  ProcessId child_ = -1;  // the process that loads them
  bool waited_ = false;
  const DesktopLibrary* missing_ = nullptr;
};
