// The downloader's crash guard: the in-process half of the crash reporter.
//
// Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT), an
// uncaught exception (std::terminate) or a failed allocation starts the sender
// program beside the executable, which freezes the process, collects its stacks,
// the log tail and a picture of the main window, and offers the report to the
// user. The process then dies with the signal it crashed with. SIGTERM and SIGINT
// are left alone: they are requests to close, not crashes. Every thread other
// than the main one takes a ThreadSignalStack first (thread_signal_stack.h), so
// that a stack overflow on it is reported as well.
#pragma once

#include <filesystem>
#include <string>

#include "base/core/outcome.h"
#include "base/core/painted_frame.h"

struct CrashGuardConfig {
  std::string app_name;
  std::string app_version;
  // Where reports are uploaded (multipart HTTP POST, report attached as raw bytes).
  std::string upload_url;
  // Page the crash dialog links to.
  std::string privacy_url;
  // Empty: "crash-sender" beside the executable.
  std::filesystem::path sender_program;
  // Empty: "crash-sender.lang.ini" beside the executable.
  std::filesystem::path language_file;
  // Empty: "crash_reports" beside the executable.
  std::filesystem::path report_folder;
  // Empty: "logs" beside the executable (where the day's log lives).
  std::filesystem::path log_folder;
  // JPEG quality of the main window's screenshot; 0 takes no screenshot.
  int screenshot_quality = 0;
};

// The downloader's installation record: "downloader", the build's version, the configured
// upload and privacy addresses, every other value left to its default.
CrashGuardConfig DownloaderCrashGuardConfig();

// Installs the handlers; a failure says why in a sentence for the user.
// Reports left unsent by an earlier run are offered again (the sender is
// started detached for them). Call first thing in main, before any other
// thread exists.
Outcome InstallCrashGuard(const CrashGuardConfig& config);

// Asks for a screenshot of the main window, stored as JPEG of the given quality
// (1-100) with every report.
void AddCrashGuardScreenshot(int jpeg_quality);

// Tells the guard the main window as the window system names it (an X window
// id, or the HWND on Windows; 0: none), for its picture. Safe to call from any thread at any time.
void SetCrashGuardWindow(unsigned long window);

// Tells the guard where this process keeps the main window's last painted
// frame (nullptr: nowhere), for its picture where the window system cannot
// picture the window from outside. Call once the window is shown.
void SetCrashGuardFrame(const PaintedFrameRecord* frame);

// Restores the previous handlers; a crash after this is not reported.
void UninstallCrashGuard();

bool CrashGuardInstalled();
