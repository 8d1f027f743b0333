#include "engine/open_files.h"

#include <system_error>

BlockFile* OpenFiles::Get(int storage, int index, const std::filesystem::path& path, bool create,
                          boost::system::error_code& error) {
  for (auto entry = open_.begin(); entry != open_.end(); ++entry) {
    if (entry->storage != storage || entry->index != index) continue;
    open_.splice(open_.begin(), open_, entry);
    return open_.front().file.get();
  }
  std::unique_ptr<BlockFile> file = OpenBlockFile(path, create, error);
  if (!file && create && IsMissingFolder(error)) {
    std::error_code made;
    std::filesystem::create_directories(path.parent_path(), made);
    if (made) {
      error = boost::system::error_code(made.value(), boost::system::generic_category());
      return nullptr;
    }
    error.clear();
    file = OpenBlockFile(path, create, error);
  }
  if (!file) return nullptr;
  if (open_.size() >= kMostOpen) open_.pop_back();
  open_.push_front(Entry{storage, index, std::move(file)});
  return open_.front().file.get();
}

void OpenFiles::CloseAll(int storage) {
  open_.remove_if([storage](const Entry& entry) { return entry.storage == storage; });
}
