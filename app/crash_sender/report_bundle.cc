#include "app/crash_sender/report_bundle.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/core/utf8_path.h"

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> PackReport(const std::filesystem::path& folder, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() != ".zip") files.push_back(it->path());
  if (ec) return fail("cannot list " + PathToUtf8(folder) + ": " + ec.message());
  std::sort(files.begin(), files.end());

  // minizip writes to a file; the archive lives beside the report only briefly.
  std::string archive_path =
      (std::filesystem::temp_directory_path() / "crash-report-XXXXXX").string();
  int fd = mkstemp(archive_path.data());
  if (fd < 0) return fail("cannot create a temporary file");
  close(fd);
  struct Cleanup {
    std::string path;
    ~Cleanup() { unlink(path.c_str()); }
  } cleanup{archive_path};

  zipFile archive = zipOpen64(archive_path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return fail("cannot open the archive");
  bool ok = true;
  for (const auto& file : files) {
    auto bytes = ReadAll(file);
    if (!bytes) {
      ok = false;
      break;
    }
    // JPEG does not shrink further; storing it saves the work.
    const int method = file.extension() == ".jpg" ? 0 : Z_DEFLATED;
    zip_fileinfo info = {};
    std::string name = PathToUtf8(file.filename());
    ok =
        zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              Z_DEFAULT_COMPRESSION, bytes->size() >= 0xffffffffu) == ZIP_OK &&
        zipWriteInFileInZip(archive, bytes->data(), static_cast<unsigned>(bytes->size())) ==
            ZIP_OK &&
        zipCloseFileInZip(archive) == ZIP_OK;
    if (!ok) break;
  }
  if (zipClose(archive, nullptr) != ZIP_OK) ok = false;
  if (!ok) return fail("cannot pack " + PathToUtf8(folder));
  auto packed = ReadAll(archive_path);
  if (!packed) return fail("cannot read the packed archive");
  return packed;
}
