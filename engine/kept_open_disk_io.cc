#include "engine/kept_open_disk_io.h"

#include <algorithm>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/posix_disk_io.hpp>
#include <libtorrent/storage_defs.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/core/utf8_path.h"
#include "engine/open_files.h"
#include "engine/piece_hashes.h"

namespace {

class KeptOpenDiskIo final : public lt::disk_interface {
 public:
  KeptOpenDiskIo(lt::io_context& ios, const lt::settings_interface& settings,
                 lt::counters& counters)
      : ios_(ios), library_(lt::posix_disk_io_constructor(ios, settings, counters)) {}

  lt::storage_holder new_torrent(const lt::storage_params& params,
                                 const std::shared_ptr<void>& torrent) override {
    lt::storage_holder held = library_->new_torrent(params, torrent);
    const lt::storage_index_t index = held;
    Storage& storage = storages_[static_cast<int>(index)];
    storage.library = std::move(held);
    storage.files = params.mapped_files ? params.mapped_files : &params.files;
    storage.savePath = params.path;
    storage.priorities = params.priorities;
    return lt::storage_holder(index, *this);
  }

  void remove_torrent(lt::storage_index_t index) override {
    files_.CloseAll(static_cast<int>(index));
    // Dropping the library's holder removes the storage there too.
    storages_.erase(static_cast<int>(index));
  }

  void async_read(lt::storage_index_t storage, const lt::peer_request& request,
                  std::function<void(lt::disk_buffer_holder, const lt::storage_error&)> handler,
                  lt::disk_job_flags_t flags) override {
    library_->async_read(storage, request, std::move(handler), flags);
  }

  bool async_write(lt::storage_index_t index, const lt::peer_request& request, const char* buffer,
                   std::shared_ptr<lt::disk_observer> observer,
                   std::function<void(const lt::storage_error&)> handler,
                   lt::disk_job_flags_t flags) override {
    Storage& storage = storages_.at(static_cast<int>(index));
    const std::span<const char> block(buffer, static_cast<std::size_t>(request.length));
    const std::vector<lt::file_slice> slices =
        storage.files->map_block(request.piece, request.start, request.length);
    if (!storage.Direct(slices)) {
      storage.hashes.Forget(request.piece);
      return library_->async_write(index, request, buffer, std::move(observer), std::move(handler),
                                   flags);
    }
    lt::storage_error error = WriteBlock(index, storage, slices, block);
    if (error)
      storage.hashes.Forget(request.piece);
    else
      storage.hashes.Written(request.piece, request.start, block);
    lt::post(ios_, [error, done = std::move(handler)] { done(error); });
    return false;
  }

  void async_hash(
      lt::storage_index_t index, lt::piece_index_t piece, lt::span<lt::sha256_hash> v2,
      lt::disk_job_flags_t flags,
      std::function<void(lt::piece_index_t, const lt::sha1_hash&, const lt::storage_error&)>
          handler) override {
    Storage& storage = storages_.at(static_cast<int>(index));
    const int size = storage.files->piece_size(piece);
    std::optional<lt::sha1_hash> digest = storage.hashes.Take(piece, size);
    // v2 wants each block's SHA-256 too, and a part file's blocks are the
    // library's: it reads those back itself.
    const std::vector<lt::file_slice> slices = storage.files->map_block(piece, 0, size);
    if (!v2.empty() || !(flags & lt::disk_interface::v1_hash) || !storage.Direct(slices))
      return library_->async_hash(index, piece, v2, flags, std::move(handler));
    if (!digest) digest = ReadBackHash(index, storage, slices, size);
    if (!digest) return library_->async_hash(index, piece, v2, flags, std::move(handler));
    lt::post(ios_, [piece, sha1 = *digest, done = std::move(handler)] {
      done(piece, sha1, lt::storage_error());
    });
  }

  void async_hash2(
      lt::storage_index_t storage, lt::piece_index_t piece, int offset, lt::disk_job_flags_t flags,
      std::function<void(lt::piece_index_t, const lt::sha256_hash&, const lt::storage_error&)>
          handler) override {
    library_->async_hash2(storage, piece, offset, flags, std::move(handler));
  }

  void async_move_storage(
      lt::storage_index_t index, std::string path, lt::move_flags_t flags,
      std::function<void(lt::status_t, const std::string&, const lt::storage_error&)> handler)
      override {
    Leave(index);
    library_->async_move_storage(index, std::move(path), flags, std::move(handler));
  }

  void async_release_files(lt::storage_index_t index, std::function<void()> handler) override {
    files_.CloseAll(static_cast<int>(index));
    library_->async_release_files(index, std::move(handler));
  }

  void async_check_files(
      lt::storage_index_t index, const lt::add_torrent_params* resumeData,
      lt::aux::vector<std::string, lt::file_index_t> links,
      std::function<void(lt::status_t, const lt::storage_error&)> handler) override {
    files_.CloseAll(static_cast<int>(index));
    storages_.at(static_cast<int>(index)).hashes.Clear();
    // The library keeps the sizes it saw in a cache that only its own writes
    // mark stale; releasing the files empties it before a check.
    library_->async_release_files(index, {});
    library_->async_check_files(index, resumeData, std::move(links), std::move(handler));
  }

  void async_stop_torrent(lt::storage_index_t index, std::function<void()> handler) override {
    files_.CloseAll(static_cast<int>(index));
    library_->async_stop_torrent(index, std::move(handler));
  }

  void async_rename_file(
      lt::storage_index_t index, lt::file_index_t file, std::string name,
      std::function<void(const std::string&, lt::file_index_t, const lt::storage_error&)> handler)
      override {
    Leave(index);
    library_->async_rename_file(index, file, std::move(name), std::move(handler));
  }

  void async_delete_files(lt::storage_index_t index, lt::remove_flags_t options,
                          std::function<void(const lt::storage_error&)> handler) override {
    Leave(index);
    library_->async_delete_files(index, options, std::move(handler));
  }

  void async_set_file_priority(
      lt::storage_index_t index, lt::aux::vector<lt::download_priority_t, lt::file_index_t> prio,
      std::function<void(const lt::storage_error&,
                         lt::aux::vector<lt::download_priority_t, lt::file_index_t>)>
          handler) override {
    Storage& storage = storages_.at(static_cast<int>(index));
    storage.priorities = prio;
    // Files leaving or joining the download move between part file and file.
    files_.CloseAll(static_cast<int>(index));
    storage.hashes.Clear();
    library_->async_set_file_priority(index, std::move(prio), std::move(handler));
  }

  void async_clear_piece(lt::storage_index_t index, lt::piece_index_t piece,
                         std::function<void(lt::piece_index_t)> handler) override {
    storages_.at(static_cast<int>(index)).hashes.Forget(piece);
    library_->async_clear_piece(index, piece, std::move(handler));
  }

  void update_stats_counters(lt::counters& counters) const override {
    library_->update_stats_counters(counters);
  }
  std::vector<lt::open_file_state> get_status(lt::storage_index_t index) const override {
    return library_->get_status(index);
  }
  void abort(bool wait) override { library_->abort(wait); }
  void submit_jobs() override { library_->submit_jobs(); }
  void settings_updated() override { library_->settings_updated(); }

 private:
  struct Storage {
    lt::storage_holder library;
    const lt::file_storage* files = nullptr;
    std::string savePath;
    lt::aux::vector<lt::download_priority_t, lt::file_index_t> priorities;
    PieceHashes hashes;
    // After a move or a rename the library alone knows where the files are.
    bool libraryOnly = false;

    // Whether a block's slices can be written here: every file it touches is
    // one the download writes in place (not a part file's).
    bool Direct(const std::vector<lt::file_slice>& slices) const {
      if (libraryOnly) return false;
      for (const lt::file_slice& slice : slices) {
        if (slice.file_index < priorities.end_index() &&
            priorities[slice.file_index] == lt::dont_download)
          return false;
      }
      return true;
    }
  };

  void Leave(lt::storage_index_t index) {
    files_.CloseAll(static_cast<int>(index));
    Storage& storage = storages_.at(static_cast<int>(index));
    storage.libraryOnly = true;
    storage.hashes.Clear();
  }

  // The file under a slice, kept open; made when create is set.
  BlockFile* FileOf(lt::storage_index_t index, const Storage& storage, const lt::file_slice& slice,
                    bool create, boost::system::error_code& ec) {
    return files_.Get(static_cast<int>(index), static_cast<int>(slice.file_index),
                      PathFromUtf8(storage.files->file_path(slice.file_index, storage.savePath)),
                      create, ec);
  }

  // The piece's SHA-1 from one read per file it spans, or nothing when the
  // library should answer instead: a missing or short file, which a check
  // counts in its own way.
  std::optional<lt::sha1_hash> ReadBackHash(lt::storage_index_t index, const Storage& storage,
                                            const std::vector<lt::file_slice>& slices, int size) {
    buffer_.resize(static_cast<std::size_t>(size));
    std::span<char> rest(buffer_);
    for (const lt::file_slice& slice : slices) {
      const std::span<char> part = rest.first(static_cast<std::size_t>(slice.size));
      rest = rest.subspan(part.size());
      if (storage.files->pad_file_at(slice.file_index)) {
        std::fill(part.begin(), part.end(), '\0');
        continue;
      }
      boost::system::error_code ec;
      BlockFile* file = FileOf(index, storage, slice, false, ec);
      if (!file || file->ReadAt(slice.offset, part, ec) != static_cast<std::int64_t>(part.size()))
        return std::nullopt;
    }
    return lt::hasher(buffer_.data(), size).final();
  }

  lt::storage_error WriteBlock(lt::storage_index_t index, const Storage& storage,
                               const std::vector<lt::file_slice>& slices,
                               std::span<const char> block) {
    for (const lt::file_slice& slice : slices) {
      const std::span<const char> part = block.first(static_cast<std::size_t>(slice.size));
      block = block.subspan(part.size());
      // Pad files hold zeros nobody stores.
      if (storage.files->pad_file_at(slice.file_index)) continue;
      boost::system::error_code ec;
      BlockFile* file = FileOf(index, storage, slice, true, ec);
      if (!file) return lt::storage_error(ec, slice.file_index, lt::operation_t::file_open);
      if (!file->WriteAt(slice.offset, part, ec))
        return lt::storage_error(ec, slice.file_index, lt::operation_t::file_write);
    }
    return {};
  }

  lt::io_context& ios_;
  std::unique_ptr<lt::disk_interface> library_;
  std::map<int, Storage> storages_;
  OpenFiles files_;
  // One piece read back at a time, on the library's network thread.
  std::vector<char> buffer_;
};

}  // namespace

std::unique_ptr<lt::disk_interface> KeptOpenDiskIoConstructor(
    lt::io_context& ios, const lt::settings_interface& settings, lt::counters& counters) {
  return std::make_unique<KeptOpenDiskIo>(ios, settings, counters);
}
