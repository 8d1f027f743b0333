// Bringing downloaded data to stable storage before resume data may claim it:
// the library writes with plain pwrite and never syncs, so after a power cut
// a piece the resume data calls done could read back as zeros.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

// Brings files (and the folders naming new files) to stable storage; false
// when any could not be.
using StorageSync = std::function<bool(const std::vector<std::filesystem::path>& files,
                                       const std::vector<std::filesystem::path>& folders)>;

// Syncs the data of each file, then the folders that hold the files given
// for the first time (their names must survive too). False when any fails;
// a missing file counts as a failure.
bool SyncFilesToDisk(const std::vector<std::filesystem::path>& files,
                     const std::vector<std::filesystem::path>& folders);

// The platform's part (storage_sync_posix.cc): brings one file's data, or one
// folder's entries, to stable storage. False when it cannot be opened or synced.
bool SyncFileData(const std::filesystem::path& file);
bool SyncFolderEntries(const std::filesystem::path& folder);
