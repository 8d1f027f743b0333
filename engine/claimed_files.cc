#include "engine/claimed_files.h"

#include <algorithm>

#include "base/core/utf8_path.h"

std::vector<std::filesystem::path> ClaimedFiles::ToSync(
    const lt::torrent_info& torrent, const lt::add_torrent_params& params) const {
  const lt::file_storage& storage = torrent.files();
  std::set<lt::file_index_t> touched;
  auto addRange = [&](lt::piece_index_t piece, std::int64_t offset, int size) {
    for (const lt::file_slice& slice : torrent.map_block(piece, offset, size))
      if (!(storage.file_flags(slice.file_index) & lt::file_storage::flag_pad_file))
        touched.insert(slice.file_index);
  };
  for (lt::piece_index_t piece : torrent.piece_range()) {
    if (piece >= params.have_pieces.end_index() || !params.have_pieces[piece]) continue;
    if (piece < synced_.end_index() && synced_[piece]) continue;
    addRange(piece, 0, torrent.piece_size(piece));
  }
  // Of a piece still being downloaded only the blocks it claims: the files
  // the other blocks fall into may not even exist yet.
  for (const auto& [piece, blocks] : params.unfinished_pieces) {
    if (piece >= torrent.end_piece()) continue;
    const int size = torrent.piece_size(piece);
    for (int block = 0; block < blocks.size(); ++block) {
      const int offset = block * lt::default_block_size;
      if (blocks.get_bit(block) && offset < size)
        addRange(piece, offset, std::min(lt::default_block_size, size - offset));
    }
  }
  std::vector<std::filesystem::path> files;
  for (lt::file_index_t index : touched) {
    // A file moved while the torrent runs lives where the resume data says.
    const auto renamed = params.renamed_files.find(index);
    if (renamed == params.renamed_files.end()) {
      files.push_back(PathFromUtf8(storage.file_path(index, params.save_path)));
      continue;
    }
    const std::filesystem::path moved = PathFromUtf8(renamed->second);
    files.push_back(moved.is_absolute() ? moved : PathFromUtf8(params.save_path) / moved);
  }
  return files;
}

std::vector<std::filesystem::path> ClaimedFiles::NewFolders(
    const std::vector<std::filesystem::path>& files, const std::string& savePath) const {
  const std::filesystem::path top = PathFromUtf8(savePath).lexically_normal();
  std::set<std::filesystem::path> folders;
  for (const auto& file : files) {
    if (known_.count(file)) continue;
    for (auto folder = file.parent_path().lexically_normal();
         !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
      folders.insert(folder);
      if (folder == top) break;
    }
  }
  return {folders.begin(), folders.end()};
}

void ClaimedFiles::MarkSynced(const lt::add_torrent_params& params,
                              const std::vector<std::filesystem::path>& files) {
  synced_ = params.have_pieces;
  known_.insert(files.begin(), files.end());
}
