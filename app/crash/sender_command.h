// The sender's command line, built while installing so that the crash path only
// fills in numbers: no allocation, no locks, nothing that is unsafe in a signal
// handler.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes value in decimal (or hex with a 0x prefix) into out, always terminated;
// async-signal-safe. Returns false when out is too small (out then holds "").
bool FormatDecimalSafe(unsigned long long value, char* out, std::size_t capacity);
bool FormatHexSafe(unsigned long long value, char* out, std::size_t capacity);
// Copies text into out, cut to fit, always terminated; async-signal-safe.
void CopyTextSafe(const char* text, char* out, std::size_t capacity);

class SenderCommand {
 public:
  // fixed_arguments follow the program name and the mode "crash"; the crash
  // facts are appended as "--pid N --tid N --signal N --code N --address 0xN
  // --window N --screenshot-quality N --reason TEXT --context 0xN --frame 0xN" (context:
  // where the crashed process keeps its own record of the crash, when the platform has
  // one; frame: where it keeps its window's last painted frame, a PaintedFrameRecord).
  SenderCommand(std::string program, std::vector<std::string> fixed_arguments);
  SenderCommand(const SenderCommand&) = delete;
  SenderCommand& operator=(const SenderCommand&) = delete;

  // Async-signal-safe setters of the variable slots.
  void SetCrash(long pid, long tid, int signal, int code, unsigned long long address);
  void SetWindow(unsigned long window);
  void SetScreenshotQuality(int quality);
  void SetReason(const char* reason);
  void SetContext(unsigned long long address);
  void SetFrame(unsigned long long address);

  const char* Program() const { return program_.c_str(); }
  char* const* Argv() { return argv_.data(); }

 private:
  static constexpr std::size_t kNumberSize = 24;
  static constexpr std::size_t kReasonSize = 512;

  std::string program_;
  std::vector<std::string> fixed_;
  char pid_[kNumberSize] = "0";
  char tid_[kNumberSize] = "0";
  char signal_[kNumberSize] = "0";
  char code_[kNumberSize] = "0";
  char address_[kNumberSize] = "0x0";
  char window_[kNumberSize] = "0";
  char quality_[kNumberSize] = "0";
  char reason_[kReasonSize] = "";
  char context_[kNumberSize] = "0x0";
  char frame_[kNumberSize] = "0x0";
  std::vector<char*> argv_;
};
