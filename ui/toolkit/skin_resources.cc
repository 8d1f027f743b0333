#include "ui/toolkit/skin_resources.h"

#include <fstream>
#include <iterator>

#include "base/archive/package_archive.h"
#include "base/core/utf8_path.h"
#include "ui/toolkit/values.h"

namespace toolkit {

struct SkinResources::Archive {
  std::unique_ptr<PackageArchive> zip;
};

SkinResources& SkinResources::Instance() {
  static SkinResources resources;
  return resources;
}

SkinResources::SkinResources() = default;
SkinResources::~SkinResources() = default;

void SkinResources::SetResourcePath(const std::filesystem::path& folder) {
  std::lock_guard guard(lock_);
  folder_ = folder;
  archive_.reset();
}

void SkinResources::SetResourceZip(const std::string& archiveName) {
  std::lock_guard guard(lock_);
  archiveName_ = archiveName;
  archive_.reset();
}

std::filesystem::path SkinResources::ResourcePath() const {
  std::lock_guard guard(lock_);
  return folder_;
}

void SkinResources::Reset() {
  std::lock_guard guard(lock_);
  archive_.reset();
}

Result<std::string> SkinResources::Read(std::string_view path) {
  std::string entry = NormalizeArchivePath(path);
  std::lock_guard guard(lock_);
  if (archiveName_.empty()) {
    std::ifstream in(folder_ / entry, std::ios::binary);
    if (!in) return Outcome::Error("cannot open " + PathToUtf8(folder_ / entry));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!archive_) {
    auto zip = PackageArchive::OpenFile(folder_ / archiveName_);
    if (!zip) {
      return Outcome::Error("cannot open " + PathToUtf8(folder_ / archiveName_) + ": " +
                            zip.outcome().message());
    }
    archive_ = std::make_unique<Archive>();
    archive_->zip = std::move(*zip);
  }
  auto bytes = archive_->zip->ReadEntry(entry);
  if (!bytes) return Outcome::Error("no entry " + entry + " in " + archiveName_);
  return std::move(*bytes);
}

}  // namespace toolkit
