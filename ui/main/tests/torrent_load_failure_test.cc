#include "ui/main/torrent_load_failure.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace {

using testing_support::WriteFileBytes;

class TorrentLoadFailureTest : public testing_support::SandboxTest {};

TEST_F(TorrentLoadFailureTest, SaysWhyInThePlayersWords) {
  const auto file = Sandbox() / "download.torrent";
  const struct {
    const char* what;
    const char* bytes;  // null: no file; "/": a folder in its place
    const char* line;
  } cases[] = {
      {"missing", nullptr, "种子文件无法读取：找不到文件 download.torrent"},
      {"folder", "/", "种子文件无法读取：它不是一个文件"},
      {"empty", "", "种子文件无法读取：文件是空的"},
      {"cut short", "d8:announce35:http://127.0.0.1:1/announce4:info",
       "种子文件无法读取：文件已损坏，不是完整的种子文件"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file);
    if (c.bytes != nullptr && std::string(c.bytes) == "/")
      std::filesystem::create_directories(file);
    else if (c.bytes != nullptr)
      WriteFileBytes(file, c.bytes);
    EXPECT_EQ(TorrentLoadFailureLine(file), c.line);
  }
}

}  // namespace
