#include "ui/main/error_text.h"

#include <gtest/gtest.h>

#include "ui/main/text_format.h"
#include "ui/texts/bramble_texts.h"

namespace {

TEST(ErrorText, TheLineNamesTheFileOnlyWhenThereIsOne) {
  struct Row {
    const char* filename;
    const char* message;
    const char* line;
  } rows[] = {
      {"游戏/data.pak", "Permission denied", "下载出错：Permission denied（游戏/data.pak）"},
      {"", "No space left on device", "下载出错：No space left on device"},
      {nullptr, "No such file or directory", "下载出错：No such file or directory"},
      {"a.bin", nullptr, "下载出错：（a.bin）"},
  };
  for (const Row& row : rows) EXPECT_EQ(TorrentErrorText(row.filename, row.message), row.line);
}

TEST(ErrorText, EachBoxEndsWithWhatThePlayerCanDoNext) {
  const std::string line = StartRefusedText("invalid torrent");
  EXPECT_EQ(line, "下载出错：invalid torrent");
  EXPECT_EQ(StartRefusedAdvice(line),
            line + "\n\n请检查下载目录是否存在、能否写入，然后再次点击开始安装。");
  EXPECT_EQ(TorrentErrorAdvice(line),
            line + "\n\n请检查下载目录是否存在、能否写入，然后点击继续按钮接着下载。");
}

TEST(TextFormat, FillsThePlayerTextsWithUtf8) {
  EXPECT_EQ(FormatText(texts::kPreparingFormat, "游戏", "1.50 M"),
            "正在准备下载：游戏 ,\t容量： 1.50 M");
  EXPECT_EQ(FormatText(texts::kProgressFormat, "37.25", "1.20 G", "1.38 G"),
            "37.25% (1.20 GB/1.38 GB)");
}

}  // namespace
