// The shipped language file gives every text; a missing file still leaves the
// dialog readable.
#include "app/crash_sender/sender_texts.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> AllTexts(const SenderTexts& t) {
  return {t.title,   t.heading,      t.body, t.pending_heading, t.pending_body, t.send, t.dont_send,
          t.privacy, t.result_title, t.sent, t.failed};
}

TEST(SenderTexts, ShippedFileHasEveryTextInChinese) {
  const SenderTexts shipped = LoadSenderTexts(CRASH_SENDER_LANGUAGE);
  const SenderTexts fallback = LoadSenderTexts("/nonexistent/crash-sender.lang.ini");
  const auto from_file = AllTexts(shipped);
  const auto built_in = AllTexts(fallback);
  for (std::size_t i = 0; i < from_file.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(built_in[i].empty());
    EXPECT_FALSE(from_file[i].empty());
    // Every text holds CJK characters (three-byte UTF-8 sequences starting E4-E9).
    EXPECT_NE(from_file[i].find_first_of("\xE4\xE5\xE6\xE7\xE8\xE9"), std::string::npos);
  }
  EXPECT_EQ(shipped.title, "错误报告");
  EXPECT_EQ(shipped.send, "发送报告");
  EXPECT_EQ(shipped.privacy, "隐私政策");
  EXPECT_NE(shipped.body, fallback.body);
}

TEST(SenderTexts, PendingBodyNamesTheCount) {
  SenderTexts texts;
  texts.pending_body = "有 {count} 份错误报告尚未发送。";
  EXPECT_EQ(PendingBody(texts, 3), "有 3 份错误报告尚未发送。");
  texts.pending_body = "没有数量";
  EXPECT_EQ(PendingBody(texts, 3), "没有数量");
}

}  // namespace
