#include "engine/piece_hashes.h"

void PieceHashes::Written(lt::piece_index_t piece, int offset, std::span<const char> block) {
  const int key = static_cast<int>(piece);
  auto found = pieces_.find(key);
  if (found == pieces_.end()) {
    // Only a piece's first block starts a hash worth following.
    if (offset != 0) return;
    if (pieces_.size() >= kMostPieces) pieces_.clear();
    found = pieces_.emplace(key, Progress{}).first;
  }
  Progress& progress = found->second;
  if (progress.broken) return;
  if (offset != progress.next) {
    // Out of order, or a block written again: what was hashed no longer
    // stands for what is on disk.
    progress.broken = true;
    return;
  }
  progress.hash.update({block.data(), static_cast<std::ptrdiff_t>(block.size())});
  progress.next += static_cast<int>(block.size());
}

std::optional<lt::sha1_hash> PieceHashes::Take(lt::piece_index_t piece, int pieceSize) {
  const auto found = pieces_.find(static_cast<int>(piece));
  if (found == pieces_.end()) return std::nullopt;
  std::optional<lt::sha1_hash> digest;
  if (!found->second.broken && found->second.next == pieceSize) digest = found->second.hash.final();
  pieces_.erase(found);
  return digest;
}

void PieceHashes::Forget(lt::piece_index_t piece) {
  pieces_.erase(static_cast<int>(piece));
}

void PieceHashes::Clear() {
  pieces_.clear();
}
