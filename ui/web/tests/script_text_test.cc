// What the owner receives of a page's jsToNative texts.
#include "ui/web/script_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using web_bridge::kMaxScriptCharacters;
using web_bridge::ScriptText;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string Repeat(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ScriptText, MalformedBytesBecomeReplacementCharacters) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"refresh", "refresh"},
      {"回声:é😀", "回声:é😀"},
      {"a\xFF"
       "b",
       std::string("a") + kReplacement + "b"},
      {"\xC0\xAF", Repeat(kReplacement, 2)},          // overlong '/'
      {"\xED\xA0\x80", Repeat(kReplacement, 3)},      // a surrogate half
      {"\xF4\x90\x80\x80", Repeat(kReplacement, 4)},  // past U+10FFFF
      {"\xE9\x95", Repeat(kReplacement, 2)},          // cut short at the end
      {"\xE9\x95x", Repeat(kReplacement, 2) + "x"},   // cut short before more text
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& row : cases) EXPECT_EQ(ScriptText(row.in), row.out) << row.in;
}

TEST(ScriptText, LongTextsAreCutAtWholeCharacters) {
  const struct {
    std::string unit;
    std::size_t count;
  } cases[] = {{"m", kMaxScriptCharacters},
               {"长", kMaxScriptCharacters},
               {"😀", kMaxScriptCharacters + 1},
               {"长", kMaxScriptCharacters * 2},
               {"\xFF", kMaxScriptCharacters + 5}};
  for (const auto& row : cases) {
    const std::size_t kept = std::min(row.count, kMaxScriptCharacters);
    const std::string expected = Repeat(row.unit == "\xFF" ? kReplacement : row.unit, kept);
    EXPECT_EQ(ScriptText(Repeat(row.unit, row.count)), expected) << row.unit << " x" << row.count;
  }
}

}  // namespace
