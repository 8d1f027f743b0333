/*
 * Prepares the crash sender's command line ahead of time so that the crash path only overwrites
 * fixed character buffers. The constructor builds argv_ once: the program name, "crash", the fixed
 * arguments, then each flag followed by a pointer to its member buffer, ending with nullptr. The
 * setters rewrite those buffers in place through the formatting helpers, which fill caller-owned
 * memory and never allocate, so Argv() keeps returning the same pointers.
 */
#include "app/crash/sender_command.h"

#include <iterator>

namespace {

// Digits are collected least significant first and copied out reversed after the prefix. Example:
// 255 in base 16 with "0x" gives digits "ff" and needs 2 + 2 + 1 = 5 bytes, so it writes "0xff";
// with capacity 4 it writes "" and returns false.
bool FormatInBase(unsigned long long value, unsigned base, const char* prefix, char* out,
                  std::size_t capacity) {
  char digits[24];
  std::size_t count = 0;
  // The do-while gives zero one digit, so 0 formats as "0", not as an empty string.
  do {
    unsigned digit = static_cast<unsigned>(value % base);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= base;
  } while (value != 0);
  std::size_t prefix_length = 0;
  while (prefix[prefix_length] != '\0') ++prefix_length;
  if (capacity == 0) return false;
  if (prefix_length + count + 1 > capacity) {
    out[0] = '\0';
    return false;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < prefix_length; ++i) out[at++] = prefix[i];
  while (count > 0) out[at++] = digits[--count];
  out[at] = '\0';
  return true;
}

}  // namespace

bool FormatDecimalSafe(unsigned long long value, char* out, std::size_t capacity) {
  return FormatInBase(value, 10, "", out, capacity);
}

bool FormatHexSafe(unsigned long long value, char* out, std::size_t capacity) {
  return FormatInBase(value, 16, "0x", out, capacity);
}

// Copies at most capacity - 1 characters, and a null text yields "". Example: capacity 4 and
// "abcdef" give "abc".
void CopyTextSafe(const char* text, char* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t at = 0;
  if (text != nullptr) {
    while (text[at] != '\0' && at + 1 < capacity) {
      out[at] = text[at];
      ++at;
    }
  }
  out[at] = '\0';
}

SenderCommand::SenderCommand(std::string program, std::vector<std::string> fixed_arguments)
    : program_(std::move(program)), fixed_(std::move(fixed_arguments)) {
  // The flag names live in fixed_ too, so every argv entry points into storage
  // that never moves after this constructor.
  fixed_.insert(fixed_.begin(), {program_, "crash"});
  const char* flags[] = {"--pid",
                         "--tid",
                         "--signal",
                         "--code",
                         "--address",
                         "--window",
                         "--screenshot-quality",
                         "--reason",
                         "--context",
                         "--frame"};
  char* values[] = {pid_,    tid_,     signal_, code_,    address_,
                    window_, quality_, reason_, context_, frame_};
  constexpr std::size_t kSlots = std::size(flags);
  for (const char* flag : flags) fixed_.emplace_back(flag);
  const std::size_t flags_at = fixed_.size() - kSlots;
  // Pointers are taken only after every emplace_back, so vector growth cannot leave one dangling.
  // The values point into this object, which is why copying is deleted; that also suppresses
  // implicit moves.
  for (std::size_t i = 0; i < flags_at; ++i) argv_.push_back(fixed_[i].data());
  // Example: two fixed arguments give flags_at = 4 and 4 + 20 + 1 = 25 entries, with each flag
  // directly followed by its value.
  for (std::size_t i = 0; i < kSlots; ++i) {
    argv_.push_back(fixed_[flags_at + i].data());
    argv_.push_back(values[i]);
  }
  argv_.push_back(nullptr);
}

void SenderCommand::SetCrash(long pid, long tid, int signal, int code, unsigned long long address) {
  FormatDecimalSafe(static_cast<unsigned long long>(pid), pid_, kNumberSize);
  FormatDecimalSafe(static_cast<unsigned long long>(tid), tid_, kNumberSize);
  FormatDecimalSafe(static_cast<unsigned long long>(signal), signal_, kNumberSize);
  // si_code can be negative (SI_USER, SI_TKILL); the sender reads it back signed.
  if (code < 0) {
    // The int is widened before negation so that INT_MIN negates without overflow. The magnitude
    // goes after the sign into the remaining kNumberSize - 1 bytes, so -6 becomes "-6".
    code_[0] = '-';
    FormatDecimalSafe(static_cast<unsigned long long>(-static_cast<long long>(code)), code_ + 1,
                      kNumberSize - 1);
  } else {
    FormatDecimalSafe(static_cast<unsigned long long>(code), code_, kNumberSize);
  }
  FormatHexSafe(address, address_, kNumberSize);
}

void SenderCommand::SetWindow(unsigned long window) {
  FormatDecimalSafe(window, window_, kNumberSize);
}

void SenderCommand::SetScreenshotQuality(int quality) {
  // A negative quality is sent as 0.
  FormatDecimalSafe(static_cast<unsigned long long>(quality < 0 ? 0 : quality), quality_,
                    kNumberSize);
}

void SenderCommand::SetReason(const char* reason) {
  CopyTextSafe(reason, reason_, kReasonSize);
}

void SenderCommand::SetContext(unsigned long long address) {
  FormatHexSafe(address, context_, kNumberSize);
}

void SenderCommand::SetFrame(unsigned long long address) {
  FormatHexSafe(address, frame_, kNumberSize);
}
