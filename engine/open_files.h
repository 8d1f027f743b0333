// The download files held open for writing, the most recently used first; the
// least recently used is closed once more than a handful are open.
#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <utility>

#include "engine/block_file.h"

class OpenFiles {
 public:
  // A game's files are written a few at a time (the pieces in flight straddle
  // two or three); more handles would only hold descriptors.
  static constexpr std::size_t kMostOpen = 16;

  // The file of storage and index, opened when it is not open yet (made,
  // with its folders, when create is set); nullptr with the reason in error
  // when it cannot be.
  BlockFile* Get(int storage, int index, const std::filesystem::path& path, bool create,
                 boost::system::error_code& error);
  // Closes every file of storage, before anything else moves, renames,
  // deletes or checks them.
  void CloseAll(int storage);
  std::size_t Count() const { return open_.size(); }

 private:
  struct Entry {
    int storage;
    int index;
    std::unique_ptr<BlockFile> file;
  };
  std::list<Entry> open_;
};
