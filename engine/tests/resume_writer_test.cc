// The resume writer on its own: the data a resume file claims is synced
// before the file is replaced, a failed sync leaves the previous file, and
// only files with newly claimed pieces are synced again.
#include "engine/resume_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>

#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"
#include "tools/demo_game/demo_game.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WaitFor;
namespace fs = std::filesystem;

class ResumeWriterTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    demo_game::Options game;
    game.payloadParent = Sandbox() / "games";
    game.torrentFile = Sandbox() / "game.torrent";
    game.totalBytes = 12 * 1024 * 1024;
    Outcome generated = demo_game::Generate(game);
    ASSERT_TRUE(generated) << generated.message();
    torrent_ = std::make_shared<lt::torrent_info>(PathToUtf8(game.torrentFile));
    target_ = Sandbox() / "resume.cfg";
    testing_support::WriteFileBytes(target_, "previous");
  }

  lt::add_torrent_params Claiming(std::initializer_list<int> pieces) const {
    lt::add_torrent_params params;
    params.info_hashes = torrent_->info_hashes();
    params.save_path = PathToUtf8(Sandbox() / "games");
    params.have_pieces.resize(torrent_->num_pieces(), false);
    for (int piece : pieces) params.have_pieces.set_bit(lt::piece_index_t(piece));
    return params;
  }

  std::vector<fs::path> FilesOf(int piece) const {
    std::vector<fs::path> files;
    for (const lt::file_slice& slice : torrent_->map_block(
             lt::piece_index_t(piece), 0, torrent_->piece_size(lt::piece_index_t(piece))))
      files.push_back(PathFromUtf8(
          torrent_->files().file_path(slice.file_index, PathToUtf8(Sandbox() / "games"))));
    return files;
  }

  std::shared_ptr<lt::torrent_info> torrent_;
  fs::path target_;
};

struct Call {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  std::string targetAtSync;
};

TEST_F(ResumeWriterTest, SyncsWhatTheFileClaimsBeforeReplacingIt) {
  struct Case {
    const char* what;
    bool syncSucceeds;
  } cases[] = {{"sync succeeds", true}, {"sync fails", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::WriteFileBytes(target_, "previous");
    std::mutex lock;
    std::vector<Call> calls;
    std::vector<std::pair<bool, std::string>> answers;
    {
      ResumeWriter writer(
          [&](const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back(Call{files, folders, ReadFileBytes(target_)});
            return c.syncSucceeds;
          },
          [&](bool written, const std::string& note) {
            std::lock_guard<std::mutex> hold(lock);
            answers.emplace_back(written, note);
          });
      writer.Write(target_, torrent_, Claiming({1}));
      ASSERT_TRUE(WaitFor(
          [&] {
            std::lock_guard<std::mutex> hold(lock);
            return !answers.empty();
          },
          std::chrono::seconds(10)));
    }
    ASSERT_EQ(calls.size(), 1u);
    // The sync came while the previous file was still in place...
    EXPECT_EQ(calls[0].targetAtSync, "previous");
    // ...and covered every file of the claimed piece, and the folders naming them.
    for (const fs::path& file : FilesOf(1))
      EXPECT_NE(std::find(calls[0].files.begin(), calls[0].files.end(), file), calls[0].files.end())
          << file;
    EXPECT_NE(
        std::find(calls[0].folders.begin(), calls[0].folders.end(), fs::path(Sandbox() / "games")),
        calls[0].folders.end());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, c.syncSucceeds) << answers[0].second;
    if (c.syncSucceeds) {
      lt::error_code ec;
      lt::add_torrent_params saved = lt::read_resume_data(ReadFileBytes(target_), ec);
      ASSERT_FALSE(ec) << ec.message();
      EXPECT_TRUE(saved.have_pieces[lt::piece_index_t(1)]);
    } else {
      EXPECT_EQ(ReadFileBytes(target_), "previous");
    }
  }
}

TEST_F(ResumeWriterTest, TheFileCarriesTheSavePathAsUtf8Bytes) {
  // The resume file outlives the program: a later version reads the same bytes.
  lt::add_torrent_params params = Claiming({2});
  const std::string savePath = PathToUtf8(Sandbox() / PathFromUtf8("\xE6\xB8\xB8\xE6\x88\x8F"));
  params.save_path = savePath;
  {
    ResumeWriter writer(
        [](const std::vector<fs::path>&, const std::vector<fs::path>&) { return true; },
        [](bool, const std::string&) {});
    writer.Write(target_, torrent_, params);
    writer.Flush();
  }
  const std::string bytes = ReadFileBytes(target_);
  EXPECT_EQ(bytes.front(), 'd');
  EXPECT_NE(bytes.find("11:file-format22:libtorrent resume file"), std::string::npos);
  EXPECT_NE(bytes.find("9:save_path" + std::to_string(savePath.size()) + ":" + savePath),
            std::string::npos);
  const lt::sha1_hash v1 = torrent_->info_hashes().v1;
  EXPECT_NE(bytes.find("9:info-hash20:" + std::string(v1.data(), v1.size())), std::string::npos);
}

TEST_F(ResumeWriterTest, OnlyFilesOfNewlyClaimedPiecesAreSyncedAgain) {
  std::mutex lock;
  std::vector<Call> calls;
  int answers = 0;
  {
    ResumeWriter writer(
        [&](const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
          std::lock_guard<std::mutex> hold(lock);
          calls.push_back(Call{files, folders, {}});
          return true;
        },
        [&](bool, const std::string&) {
          std::lock_guard<std::mutex> hold(lock);
          ++answers;
        });
    auto answered = [&](int count) {
      return WaitFor(
          [&] {
            std::lock_guard<std::mutex> hold(lock);
            return answers >= count;
          },
          std::chrono::seconds(10));
    };
    writer.Write(target_, torrent_, Claiming({0}));
    ASSERT_TRUE(answered(1));
    // Nothing new: nothing to sync.
    writer.Write(target_, torrent_, Claiming({0}));
    ASSERT_TRUE(answered(2));
    writer.Write(target_, torrent_, Claiming({0, 5}));
    ASSERT_TRUE(answered(3));
  }
  ASSERT_EQ(calls.size(), 2u);
  std::vector<fs::path> expected = FilesOf(5);
  std::sort(expected.begin(), expected.end());
  std::vector<fs::path> second = calls[1].files;
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, expected);
}

}  // namespace
