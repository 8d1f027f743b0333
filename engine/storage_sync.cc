#include "engine/storage_sync.h"

bool SyncFilesToDisk(const std::vector<std::filesystem::path>& files,
                     const std::vector<std::filesystem::path>& folders) {
  // Every one is tried: a file that fails does not leave the others unsynced.
  bool ok = true;
  for (const auto& file : files) ok = SyncFileData(file) && ok;
  for (const auto& folder : folders) ok = SyncFolderEntries(folder) && ok;
  return ok;
}
