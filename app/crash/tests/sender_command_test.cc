/*
 * Tests the fixed-buffer number and text formatters, and the argument vector that SenderCommand
 * builds for starting the crash sender.
 */
#include "app/crash/sender_command.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// ULLONG_MAX needs 20 decimal digits, or 18 characters in hex with "0x"; each fits in 24 bytes
// with its terminator. Hex is lowercase with no padding, and zero still gets "0x".
TEST(SafeFormatting, NumbersAtTheBoundaries) {
  struct Case {
    unsigned long long value;
    const char* decimal;
    const char* hex;
  };
  const Case cases[] = {
      {0, "0", "0x0"},
      {9, "9", "0x9"},
      {10, "10", "0xa"},
      {255, "255", "0xff"},
      {ULLONG_MAX, "18446744073709551615", "0xffffffffffffffff"},
  };
  for (const auto& c : cases) {
    char text[24];
    ASSERT_TRUE(FormatDecimalSafe(c.value, text, sizeof(text)));
    EXPECT_STREQ(text, c.decimal);
    ASSERT_TRUE(FormatHexSafe(c.value, text, sizeof(text)));
    EXPECT_STREQ(text, c.hex);
  }
}

// "123" needs four bytes with its terminator. The three-byte buffer must fail and hold empty text,
// neither the old "xx" nor a cut-off number.
TEST(SafeFormatting, TooSmallBufferGivesEmptyText) {
  char text[3] = "xx";
  EXPECT_FALSE(FormatDecimalSafe(123, text, sizeof(text)));
  EXPECT_STREQ(text, "");
  char fits[4];
  EXPECT_TRUE(FormatDecimalSafe(123, fits, sizeof(fits)));
  EXPECT_STREQ(fits, "123");
}

// Copying keeps size-1 characters plus the terminator, so a 5-byte buffer holds "abcd"; a null
// source gives empty text.
TEST(SafeFormatting, CopyCutsToFit) {
  char text[5];
  CopyTextSafe("abcdefgh", text, sizeof(text));
  EXPECT_STREQ(text, "abcd");
  CopyTextSafe(nullptr, text, sizeof(text));
  EXPECT_STREQ(text, "");
}

// Argv is walked up to its terminating null pointer.
std::vector<std::string> ArgvOf(SenderCommand& command) {
  std::vector<std::string> out;
  for (char* const* arg = command.Argv(); *arg != nullptr; ++arg) out.emplace_back(*arg);
  return out;
}

// The expected vector is argv[0], then the "crash" verb, then the fixed arguments as given, then
// flag/value pairs. The window 0x2a00007 appears in decimal as 44040199, while the address,
// context and frame appear in hex, and the code keeps its minus sign.
TEST(SenderCommand, SlotsFollowTheFixedArguments) {
  SenderCommand command("/opt/app/crash-sender", {"--reports", "/opt/app/crash_reports"});
  command.SetCrash(4321, 4325, 11, -6, 0xdeadbeef);
  command.SetWindow(0x2a00007);
  command.SetScreenshotQuality(95);
  command.SetReason("uncaught exception");
  command.SetContext(0x5ffe10);
  command.SetFrame(0x7f00aa10);
  const std::vector<std::string> expected = {"/opt/app/crash-sender",
                                             "crash",
                                             "--reports",
                                             "/opt/app/crash_reports",
                                             "--pid",
                                             "4321",
                                             "--tid",
                                             "4325",
                                             "--signal",
                                             "11",
                                             "--code",
                                             "-6",
                                             "--address",
                                             "0xdeadbeef",
                                             "--window",
                                             "44040199",
                                             "--screenshot-quality",
                                             "95",
                                             "--reason",
                                             "uncaught exception",
                                             "--context",
                                             "0x5ffe10",
                                             "--frame",
                                             "0x7f00aa10"};
  EXPECT_EQ(ArgvOf(command), expected);
  // Program() returns the path apart from the argument vector.
  EXPECT_STREQ(command.Program(), "/opt/app/crash-sender");
}

}  // namespace
