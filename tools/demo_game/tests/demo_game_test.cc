#include "tools/demo_game/demo_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <libtorrent/announce_entry.hpp>
#include <libtorrent/hasher.hpp>
#include <libtorrent/torrent_info.hpp>

#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;

class DemoGameTest : public testing_support::SandboxTest {
 protected:
  demo_game::Options Options(const std::string& tag) {
    demo_game::Options options;
    options.payloadParent = Sandbox() / tag / "payload";
    options.torrentFile = Sandbox() / tag / "download.torrent";
    options.totalBytes = 9 * 1024 * 1024 + 12345;
    options.trackerPort = 26969;
    options.webSeedPort = 28090;
    return options;
  }
};

TEST_F(DemoGameTest, SameBytesOnEveryRunAndShapedLikeTheClient) {
  demo_game::Options first = Options("a"), second = Options("b");
  Outcome generated = demo_game::Generate(first);
  ASSERT_TRUE(generated) << generated.message();
  generated = demo_game::Generate(second);
  ASSERT_TRUE(generated) << generated.message();
  EXPECT_EQ(ReadFileBytes(first.torrentFile), ReadFileBytes(second.torrentFile));

  lt::error_code ec;
  lt::torrent_info torrent(first.torrentFile.string(), ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_EQ(torrent.piece_length(), 2 * 1024 * 1024);
  EXPECT_TRUE(torrent.info_hashes().has_v1());
  EXPECT_FALSE(torrent.info_hashes().has_v2());
  EXPECT_EQ(torrent.name(), demo_game::kDefaultName);

  ASSERT_EQ(torrent.trackers().size(), 2u);
  EXPECT_EQ(torrent.trackers()[0].url, "http://127.0.0.1:26969/announce");
  EXPECT_EQ(torrent.trackers()[0].tier, 0);
  EXPECT_EQ(torrent.trackers()[1].tier, 1);
  EXPECT_EQ(torrent.trackers()[1].url.rfind("http://127.0.0.1:26969/", 0), 0u);
  ASSERT_EQ(torrent.web_seeds().size(), 1u);
  EXPECT_EQ(torrent.web_seeds()[0].url, "http://127.0.0.1:28090/");

  const auto game = first.payloadParent / demo_game::kDefaultName;
  for (const char* top : {"GameLauncher.exe", "union.db", "readme.txt", "data", "hotpatch"})
    EXPECT_TRUE(std::filesystem::exists(game / top)) << top;
  EXPECT_EQ(torrent.total_size(), static_cast<std::int64_t>(first.totalBytes));
}

TEST_F(DemoGameTest, PieceHashesMatchTheFilesOnDisk) {
  demo_game::Options options = Options("a");
  Outcome generated = demo_game::Generate(options);
  ASSERT_TRUE(generated) << generated.message();
  lt::error_code ec;
  lt::torrent_info torrent(options.torrentFile.string(), ec);
  ASSERT_FALSE(ec);

  // Concatenate the files in torrent order and hash them piece by piece.
  std::string all;
  const lt::file_storage& files = torrent.files();
  for (lt::file_index_t i : files.file_range()) {
    std::string bytes = ReadFileBytes(options.payloadParent / files.file_path(i));
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), files.file_size(i)) << files.file_path(i);
    EXPECT_EQ(bytes, demo_game::FileContent(files.file_path(i).substr(torrent.name().size() + 1),
                                            bytes.size()));
    all += bytes;
  }
  for (lt::piece_index_t p : torrent.piece_range()) {
    std::size_t start = static_cast<std::size_t>(static_cast<int>(p)) * torrent.piece_length();
    lt::sha1_hash expected = lt::hasher(all.data() + start, torrent.piece_size(p)).final();
    EXPECT_EQ(torrent.hash_for_piece(p), expected) << "piece " << static_cast<int>(p);
  }
}

TEST_F(DemoGameTest, StaleFilesAreRewrittenAndNonAsciiNamesWork) {
  demo_game::Options options = Options("a");
  options.name = "游戏客户端";
  Outcome generated = demo_game::Generate(options);
  ASSERT_TRUE(generated) << generated.message();
  const auto data = options.payloadParent / options.name / "data" / "data_000.pak";
  std::string original = ReadFileBytes(data);
  std::string damaged = original;
  damaged[0] ^= 0x55;
  testing_support::WriteFileBytes(data, damaged);
  generated = demo_game::Generate(options);
  ASSERT_TRUE(generated) << generated.message();
  EXPECT_EQ(ReadFileBytes(data), original);

  lt::error_code ec;
  lt::torrent_info torrent(options.torrentFile.string(), ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(torrent.name(), "游戏客户端");
}

TEST_F(DemoGameTest, LauncherRecordsThatItStarted) {
  demo_game::Options options = Options("a");
  Outcome generated = demo_game::Generate(options);
  ASSERT_TRUE(generated) << generated.message();
  const auto launcher = options.payloadParent / demo_game::kDefaultName / "GameLauncher.exe";
  struct stat info {};
  ASSERT_EQ(::stat(launcher.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  ASSERT_EQ(std::system(("cd / && '" + launcher.string() + "'").c_str()), 0);
  std::string record = ReadFileBytes(launcher.parent_path() / "launched.txt");
  EXPECT_EQ(record.rfind("launched ", 0), 0u) << record;
}

}  // namespace
