// The resume-data file of the game's torrent: its one name (in the folder the
// window gives, named by the info-hash), and its presence, reading and removal.
// Saving goes through the resume writer, to the same name.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CLogFile;

class ResumeStore {
 public:
  explicit ResumeStore(CLogFile& log) : log_(log) {}

  // Names the file after download.torrent in the working folder; without a
  // readable torrent there is no file.
  void SetFolder(const std::filesystem::path& folder);
  // Empty without a torrent.
  std::string Path() const;
  bool Exists() const;
  // The file's bytes; nothing when there is no file or it cannot be read
  // (the log says why).
  std::optional<std::vector<char>> Load() const;
  // Removes the file, read-only or not; no file is fine.
  void Delete() const;

 private:
  CLogFile& log_;
  mutable std::mutex mutex_;
  std::string path_;
};
