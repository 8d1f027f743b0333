// The disk back end below a session: blocks land in their files (pieces
// straddle file boundaries), a piece is hashed from what was written when its
// blocks came in order and read back otherwise, and part files, moves and
// errors behave as in the library's own back end.
#include "engine/kept_open_disk_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/hex.hpp>
#include <libtorrent/io_context.hpp>
#include <libtorrent/performance_counters.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/storage_defs.hpp>
#include <libtorrent/torrent_info.hpp>
#include <memory>
#include <string>
#include <vector>

#include "base/core/utf8_path.h"
#include "engine/open_files.h"
#include "engine/piece_hashes.h"
#include "tests/support/sandbox.h"
#include "tools/demo_game/demo_game.h"

namespace {

constexpr int kBlock = 16 * 1024;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptOpenDiskIoTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    demo_game::Options game;
    game.payloadParent = Sandbox() / "seed";
    game.torrentFile = Sandbox() / "game.torrent";
    game.totalBytes = 7 * 1024 * 1024;
    ASSERT_TRUE(demo_game::Generate(game));
    torrent_ = std::make_shared<lt::torrent_info>(PathToUtf8(game.torrentFile));
    const lt::file_storage& files = torrent_->files();
    for (lt::file_index_t i : files.file_range())
      payload_ += ReadAll(PathFromUtf8(files.file_path(i, PathToUtf8(Sandbox() / "seed"))));
    savePath_ = PathToUtf8(Sandbox() / "dl");
    disk_ = KeptOpenDiskIoConstructor(ios_, settings_, counters_);
  }
  void TearDown() override {
    holder_.reset();
    disk_.reset();
    SandboxTest::TearDown();
  }

  void AddTorrent() {
    lt::storage_params params(torrent_->files(), nullptr, savePath_, lt::storage_mode_sparse,
                              priorities_, torrent_->info_hashes().v1);
    holder_ = disk_->new_torrent(params, nullptr);
  }
  lt::storage_index_t Index() const { return holder_; }

  std::string PieceBytes(int piece) const {
    const std::int64_t at = std::int64_t{piece} * torrent_->piece_length();
    return payload_.substr(
        static_cast<std::size_t>(at),
        static_cast<std::size_t>(torrent_->piece_size(lt::piece_index_t(piece))));
  }
  std::vector<int> BlockOffsets(int piece) const {
    std::vector<int> offsets;
    for (int at = 0; at < torrent_->piece_size(lt::piece_index_t(piece)); at += kBlock)
      offsets.push_back(at);
    return offsets;
  }
  // Writes one block of data (the piece's own bytes unless told otherwise).
  lt::storage_error Write(int piece, int offset, std::string data = {}) {
    const std::string own = PieceBytes(piece);
    if (data.empty())
      data = own.substr(static_cast<std::size_t>(offset),
                        std::min<std::size_t>(kBlock, own.size() - offset));
    lt::peer_request request;
    request.piece = lt::piece_index_t(piece);
    request.start = offset;
    request.length = static_cast<int>(data.size());
    lt::storage_error result;
    disk_->async_write(Index(), request, data.data(), nullptr,
                       [&](const lt::storage_error& error) { result = error; });
    Run();
    return result;
  }
  void WritePiece(int piece) {
    for (int offset : BlockOffsets(piece)) ASSERT_FALSE(Write(piece, offset).ec);
  }
  lt::sha1_hash Hash(int piece) {
    lt::sha1_hash result;
    disk_->async_hash(Index(), lt::piece_index_t(piece), {}, lt::disk_interface::v1_hash,
                      [&](lt::piece_index_t, const lt::sha1_hash& hash, const lt::storage_error&) {
                        result = hash;
                      });
    Run();
    return result;
  }
  lt::sha1_hash Expected(int piece) const {
    return torrent_->hash_for_piece(lt::piece_index_t(piece));
  }
  void ClearPiece(int piece) {
    disk_->async_clear_piece(Index(), lt::piece_index_t(piece), [](lt::piece_index_t) {});
    Run();
  }
  // Spoils bytes of the saved file behind the back end's back.
  void SpoilOnDisk(lt::file_index_t file) {
    const auto path = PathFromUtf8(torrent_->files().file_path(file, savePath_));
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(0);
    out.write("spoilt", 6);
  }
  void Run() {
    ios_.restart();
    ios_.run();
  }
  void ExpectSavedFilesWhole(const std::string& savePath) {
    const lt::file_storage& files = torrent_->files();
    for (lt::file_index_t i : files.file_range()) {
      const std::string want = payload_.substr(static_cast<std::size_t>(files.file_offset(i)),
                                               static_cast<std::size_t>(files.file_size(i)));
      EXPECT_EQ(ReadAll(PathFromUtf8(files.file_path(i, savePath))), want) << files.file_path(i);
    }
  }
  int Pieces() const { return torrent_->num_pieces(); }

  std::shared_ptr<lt::torrent_info> torrent_;
  std::string payload_;
  std::string savePath_;
  lt::aux::vector<lt::download_priority_t, lt::file_index_t> priorities_;
  lt::io_context ios_;
  lt::settings_pack settings_;
  lt::counters counters_;
  std::unique_ptr<lt::disk_interface> disk_;
  lt::storage_holder holder_;
};

TEST_F(KeptOpenDiskIoTest, InOrderPiecesLandInTheirFilesAndAreHashedAsWritten) {
  AddTorrent();
  ASSERT_GT(torrent_->num_files(), 2);
  for (int piece = 0; piece < Pieces(); ++piece) WritePiece(piece);
  ExpectSavedFilesWhole(savePath_);
  // The file under the first piece is spoilt on disk once written: a hash
  // that read it back would no longer match, the one taken as it was
  // written does.
  SpoilOnDisk(lt::file_index_t(0));
  for (int piece = 0; piece < Pieces(); ++piece) EXPECT_EQ(Hash(piece), Expected(piece)) << piece;
}

TEST_F(KeptOpenDiskIoTest, APieceNotWrittenInOrderIsHashedFromTheDisk) {
  AddTorrent();
  const std::string wrong(kBlock, 'x');
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> writes;  // block number, right bytes
    bool matches;
  };
  const int last = static_cast<int>(BlockOffsets(0).size()) - 1;
  std::vector<std::pair<int, bool>> reversed, rewritten, spoilt;
  for (int block = last; block >= 0; --block) reversed.emplace_back(block, true);
  // A block first written wrong, then again right after the rest: what is
  // on disk is whole.
  rewritten.emplace_back(0, false);
  for (int block = 1; block <= last; ++block) rewritten.emplace_back(block, true);
  rewritten.emplace_back(0, true);
  // In order, with one block wrong: the check must fail.
  for (int block = 0; block <= last; ++block) spoilt.emplace_back(block, block != 1);
  const Case cases[] = {
      {"reversed", reversed, true},
      {"a block written again", rewritten, true},
      {"a wrong block in order", spoilt, false},
  };
  for (const Case& c : cases) {
    for (const auto& [block, right] : c.writes)
      ASSERT_FALSE(Write(0, block * kBlock, right ? std::string() : wrong).ec) << c.what;
    EXPECT_EQ(Hash(0) == Expected(0), c.matches) << c.what;
    ClearPiece(0);
  }
  // A piece whose check failed is downloaded again, in order this time.
  WritePiece(0);
  EXPECT_EQ(Hash(0), Expected(0));
}

TEST_F(KeptOpenDiskIoTest, AFileLeftOutIsWrittenToThePartFileNotInPlace) {
  const lt::file_storage& files = torrent_->files();
  // The first file that a piece shares with another.
  lt::file_index_t left = files.end_file();
  for (lt::file_index_t i : files.file_range())
    if (files.file_size(i) > 0 &&
        (files.file_offset(i) + files.file_size(i)) % torrent_->piece_length() != 0) {
      left = i;
      break;
    }
  ASSERT_NE(left, files.end_file());
  priorities_.resize(files.num_files(), lt::default_priority);
  priorities_[left] = lt::dont_download;
  AddTorrent();
  // As a session does for a torrent added with priorities.
  disk_->async_set_file_priority(Index(), priorities_, [](const lt::storage_error&, auto) {});
  Run();
  for (int piece = 0; piece < Pieces(); ++piece) WritePiece(piece);
  for (int piece = 0; piece < Pieces(); ++piece) EXPECT_EQ(Hash(piece), Expected(piece)) << piece;
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(files.file_path(left, savePath_))));
  EXPECT_TRUE(std::filesystem::exists(
      PathFromUtf8(savePath_) / ("." + lt::aux::to_hex(torrent_->info_hashes().v1) + ".parts")));
}

TEST_F(KeptOpenDiskIoTest, AfterAMoveTheRestLandsInTheNewFolder) {
  AddTorrent();
  const int half = Pieces() / 2;
  for (int piece = 0; piece < half; ++piece) WritePiece(piece);
  const std::string moved = PathToUtf8(Sandbox() / "moved");
  lt::status_t status = lt::status_t::fatal_disk_error;
  disk_->async_move_storage(
      Index(), moved, lt::move_flags_t::always_replace_files,
      [&](lt::status_t s, const std::string&, const lt::storage_error&) { status = s; });
  Run();
  ASSERT_EQ(status, lt::status_t::no_error);
  for (int piece = half; piece < Pieces(); ++piece) WritePiece(piece);
  ExpectSavedFilesWhole(moved);
  for (int piece = 0; piece < Pieces(); ++piece) EXPECT_EQ(Hash(piece), Expected(piece)) << piece;
}

TEST_F(KeptOpenDiskIoTest, AFileThatCannotBeMadeIsReportedWithItsIndex) {
  // A plain file where the game's folder should be.
  std::ofstream(PathFromUtf8(savePath_)) << "in the way";
  AddTorrent();
  const lt::storage_error error = Write(0, 0);
  ASSERT_TRUE(error.ec);
  EXPECT_EQ(error.file(), lt::file_index_t(0));
  EXPECT_EQ(error.operation, lt::operation_t::file_open);
}

TEST(OpenFilesTest, KeepsAFewFilesOpenAndRemakesWhatWasRemoved) {
  const auto folder = testing_support::MakeTempFolder();
  OpenFiles open;
  const int many = static_cast<int>(OpenFiles::kMostOpen) + 4;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < many; ++i) {
      boost::system::error_code error;
      const auto path = folder / ("deep" + std::to_string(i % 3)) / ("f" + std::to_string(i));
      BlockFile* file = open.Get(1, i, path, true, error);
      ASSERT_NE(file, nullptr) << error.message();
      const std::string text = "round " + std::to_string(round);
      ASSERT_TRUE(file->WriteAt(round * 8, text, error)) << error.message();
      EXPECT_LE(open.Count(), OpenFiles::kMostOpen);
    }
    // Closed, a file can go; the next write makes it again.
    open.CloseAll(1);
    EXPECT_EQ(open.Count(), 0u);
    if (round == 0) std::filesystem::remove_all(folder / "deep0");
  }
  EXPECT_EQ(ReadAll(folder / "deep0" / "f0"), std::string(8, '\0') + "round 1");
  EXPECT_EQ(ReadAll(folder / "deep1" / "f1"), std::string("round 0") + '\0' + "round 1");
  testing_support::RemoveTree(folder);
}

TEST(PieceHashesTest, FollowsOnlyPiecesStartedAtTheirFirstBlockAndForgetsTheOldestPastTheLimit) {
  PieceHashes hashes;
  const std::string block(kBlock, 'a');
  hashes.Written(lt::piece_index_t(0), kBlock, block);
  EXPECT_EQ(hashes.Followed(), 0u);
  for (int piece = 0; piece <= static_cast<int>(PieceHashes::kMostPieces); ++piece)
    hashes.Written(lt::piece_index_t(piece), 0, block);
  EXPECT_LE(hashes.Followed(), PieceHashes::kMostPieces);
  const auto last = lt::piece_index_t(static_cast<int>(PieceHashes::kMostPieces));
  EXPECT_EQ(hashes.Take(last, kBlock), lt::hasher(block.data(), kBlock).final());
  EXPECT_FALSE(hashes.Take(last, kBlock));
}

}  // namespace
