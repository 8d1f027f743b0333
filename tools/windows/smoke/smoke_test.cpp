#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "tools/windows/smoke/checks.h"

namespace {

using ::testing::Optional;

// Both crypto paths must agree with the published digests: a wrong or missing
// OpenSSL would break hashing long before any network shows it.
TEST(Digests, MatchKnownValues) {
  struct Case {
    std::string input, sha1, sha256;
  };
  Case const cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(smoke::LibtorrentSha1Hex(c.input), c.sha1) << c.input;
    EXPECT_EQ(smoke::Sha256Hex(c.input), c.sha256) << c.input;
  }
}

TEST(Zlib, RoundTripsEveryShape) {
  std::string noise(70000, '\0');
  std::mt19937 gen(1);
  for (char& ch : noise) ch = static_cast<char>(gen());
  for (std::string const& input :
       {std::string(), std::string("a"), std::string(1 << 20, 'z'), noise}) {
    EXPECT_THAT(smoke::ZlibRoundTrip(input), Optional(input)) << input.size();
  }
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           smoke::PathFromUtf8("测试-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(std::filesystem::path const& p, int bytes, int seed) {
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(i * seed));
  }
  std::filesystem::path dir_;
};

TEST_F(TempDir, ZipKeepsChineseNamesAndContent) {
  EXPECT_THAT(smoke::ZipRoundTrip(dir_ / smoke::PathFromUtf8("档案.zip"), "目录/文件.txt", "内容"),
              Optional(std::string("内容")));
}

// The info-hash depends on the name and the data only, so it says whether the file
// was read through its wide name.
TEST_F(TempDir, InfoHashFollowsTheData) {
  std::filesystem::path const a = dir_ / smoke::PathFromUtf8("甲/游戏.bin");
  std::filesystem::path const b = dir_ / smoke::PathFromUtf8("乙/游戏.bin");
  std::filesystem::path const c = dir_ / smoke::PathFromUtf8("丙/游戏.bin");
  for (auto const& p : {a, b, c}) std::filesystem::create_directories(p.parent_path());
  Write(a, 50000, 3);
  Write(b, 50000, 3);
  Write(c, 50000, 5);
  smoke::TorrentFile const ta = smoke::MakeTorrent(a);
  EXPECT_EQ(ta.v1Hex, smoke::MakeTorrent(b).v1Hex);
  EXPECT_EQ(ta.v2Hex, smoke::MakeTorrent(b).v2Hex);
  EXPECT_NE(ta.v1Hex, smoke::MakeTorrent(c).v1Hex);
}

TEST(Pugixml, FindsAttributesAndRejectsBrokenXml) {
  EXPECT_THAT(smoke::XmlAttribute("<a><b x=\"1\"/></a>", "b", "x"), Optional(std::string("1")));
  EXPECT_EQ(smoke::XmlAttribute("<a><b x=\"1\"/></a>", "b", "y"), std::nullopt);
  EXPECT_EQ(smoke::XmlAttribute("<a><b x=\"1\"></a>", "b", "x"), std::nullopt);
}

TEST(Threads, WorkerResultIsVisibleAfterJoin) {
  EXPECT_EQ(smoke::SumOnThread(1000), 500500ULL);
}

}  // namespace
