// SHA-1 of pieces taken from the blocks as they are written, so that a piece
// whose blocks came in order needs no reading back to be checked. A piece
// whose blocks came otherwise is left to the reading back.
#pragma once

#include <cstddef>
#include <libtorrent/hasher.hpp>
#include <libtorrent/units.hpp>
#include <optional>
#include <span>
#include <unordered_map>

class PieceHashes {
 public:
  // At most this many pieces are followed at once; beyond, the oldest news
  // is dropped and those pieces are read back (a swarm that spreads blocks
  // over that many pieces is not one where in-order hashing pays).
  static constexpr std::size_t kMostPieces = 1024;

  // A block of piece written at offset.
  void Written(lt::piece_index_t piece, int offset, std::span<const char> block);
  // The piece's SHA-1 when every byte of its pieceSize bytes came in order;
  // the piece is forgotten either way.
  std::optional<lt::sha1_hash> Take(lt::piece_index_t piece, int pieceSize);
  // The piece will be downloaded again (its check failed or it was cleared).
  void Forget(lt::piece_index_t piece);
  void Clear();

  std::size_t Followed() const { return pieces_.size(); }

 private:
  struct Progress {
    lt::hasher hash;
    int next = 0;
    bool broken = false;
  };
  std::unordered_map<int, Progress> pieces_;
};
