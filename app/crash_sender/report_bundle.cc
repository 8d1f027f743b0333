#include "app/crash_sender/report_bundle.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "base/archive/memory_io.h"
#include "base/core/utf8_path.h"

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Result<std::string> PackReport(const std::filesystem::path& folder) {
  auto fail = [](std::string why) -> Result<std::string> { return Outcome::Error(std::move(why)); };
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() != ".zip") files.push_back(it->path());
  if (ec) return fail("cannot list " + PathToUtf8(folder) + ": " + ec.message());
  std::sort(files.begin(), files.end());

  ArchiveSink sink;
  zlib_filefunc64_def functions = ArchiveSinkFunctions();
  zipFile archive = zipOpen2_64(&sink, APPEND_STATUS_CREATE, nullptr, &functions);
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
  return std::move(sink.bytes);
}
