// Where layouts and images come from: the process-wide skin settings. The
// resource path is a folder; with a resource archive set (a ZIP file name
// resolved against that folder) every entry is read from the archive,
// otherwise from files below the folder. Paths use forward slashes;
// backslashes from layouts are accepted.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "base/core/outcome.h"

namespace toolkit {

class SkinResources {
 public:
  static SkinResources& Instance();

  void SetResourcePath(const std::filesystem::path& folder);
  // Archive file name inside the resource path ("downloader.skin"); empty:
  // read loose files from the resource path.
  void SetResourceZip(const std::string& archiveName);
  std::filesystem::path ResourcePath() const;

  // The whole entry, or why it cannot be read.
  Result<std::string> Read(std::string_view path);
  // Closes the archive; the next read opens it again.
  void Reset();

  SkinResources();
  ~SkinResources();

 private:
  struct Archive;
  mutable std::mutex lock_;
  std::filesystem::path folder_;
  std::string archiveName_;
  std::unique_ptr<Archive> archive_;
};

}  // namespace toolkit
