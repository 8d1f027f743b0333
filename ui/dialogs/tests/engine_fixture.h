// A real engine with a small torrent added (paused, nothing to download), in
// a sandbox that is also the working folder while the test runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <memory>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/bt.h"
#include "engine/engine_settings.h"
#include "tests/support/sandbox.h"

namespace dialogs_test {

class EngineTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The current folder is saved so TearDown can restore it after SetUp moves into the sandbox.
    previous_ = std::filesystem::current_path();
    const std::filesystem::path content = Sandbox() / "content" / "Demo";
    // 40000 bytes in pieces of 16384 bytes makes three pieces, the last one partial.
    testing_support::WriteFileBytes(content / "a.bin", std::string(40000, 'a'));
    lt::file_storage files;
    lt::add_files(files, PathToUtf8(content));
    lt::create_torrent torrent(files, 16384);
    // Hashing runs from the parent folder because the torrent's files are named relative to it,
    // starting with Demo.
    lt::set_piece_hashes(torrent, PathToUtf8(content.parent_path()));
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), torrent.generate());
    testing_support::WriteFileBytes(Sandbox() / kTorrentFileName,
                                    std::string(bytes.begin(), bytes.end()));
    // The sandbox holding kTorrentFileName becomes the working folder before the engine is made
    // and LoadTorrent runs.
    std::filesystem::current_path(Sandbox());

    log_ = std::make_unique<CLogFile>(Sandbox() / "logs", CLogFile::LocalNow);
    engine_ = std::make_unique<CBT>(LoopbackEngineConfig(), log_.get());
    // LoadTorrent must report 1, and AddTorrent(0) then adds that torrent.
    ASSERT_EQ(engine_->LoadTorrent(), 1);
    engine_->SetSavePath(Sandbox() / "save");
    ASSERT_TRUE(engine_->AddTorrent(0));
  }
  void TearDown() override {
    // The engine goes first, while its log and sandbox still exist. The working folder is restored
    // before the sandbox's own teardown.
    engine_.reset();
    std::filesystem::current_path(previous_);
    SandboxTest::TearDown();
  }

  std::filesystem::path previous_;
  // Declared before engine_, so the engine is also destroyed before the log it was given.
  std::unique_ptr<CLogFile> log_;
  std::unique_ptr<CBT> engine_;
};

}  // namespace dialogs_test
