/*
 * Shared helpers for the crash flow tests: a program folder holding the victim and optionally the
 * sender, readers for logs and zip uploads, and a substring counter. The fixture's recorder gives
 * both the victim's environment and the sender's offer arguments the same upload URL.
 */
#include "app/crash/tests/crash_flow_support.h"

#include <unzip.h>

#include <system_error>

#include "base/core/utf8_path.h"

namespace {

constexpr char kUploadPath[] = "/index.php/crashReport/uploadExternal";

}  // namespace

void LayOutProgramFolder(const std::filesystem::path& folder, const std::string& program_suffix,
                         bool without_sender) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  // copy_file without options fails when the target exists, so each folder must be new.
  fs::copy_file(CRASH_VICTIM_PROGRAM, folder / PathFromUtf8("crash_victim" + program_suffix));
  if (!without_sender) {
    fs::copy_file(CRASH_SENDER_PROGRAM, folder / PathFromUtf8("crash-sender" + program_suffix));
    fs::copy_file(CRASH_SENDER_LANGUAGE, folder / "crash-sender.lang.ini");
  }
}

std::string ReadLogFolder(const std::filesystem::path& logs) {
  std::string text;
  std::error_code ec;
  // The error_code form turns a missing or unreadable folder into an empty result instead of an
  // exception.
  for (std::filesystem::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec))
    text += testing_support::ReadFileBytes(it->path());
  return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one past each match start, so overlaps count: "aa" occurs twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::map<std::string, std::string> UnzipAll(const std::string& archive_bytes,
                                            const std::filesystem::path& scratch) {
  std::map<std::string, std::string> files;
  testing_support::WriteFileBytes(scratch, archive_bytes);
  unzFile archive = unzOpen64(scratch.string().c_str());
  // An archive that cannot be opened yields an empty map.
  if (archive == nullptr) return files;
  for (int status = unzGoToFirstFile(archive); status == UNZ_OK;
       status = unzGoToNextFile(archive)) {
    char name[256];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
    // Each buffer is sized from the entry's recorded uncompressed size before reading. A repeated
    // name keeps the last entry's bytes.
    std::string bytes(info.uncompressed_size, '\0');
    unzOpenCurrentFile(archive);
    unzReadCurrentFile(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(archive);
    files[name] = bytes;
  }
  unzClose(archive);
  return files;
}

void CrashFlowFixture::SetUp() {
  SandboxTest::SetUp();
  server_.ReceiveCrashReports();
}

std::map<std::string, std::string> CrashFlowFixture::Environment(const std::string& answer) const {
  // The secret is planted so that the tests can check that no report file contains kSecretValue.
  return {{"CRASH_SENDER_ANSWER", answer},
          {"CRASH_VICTIM_UPLOAD_URL", server_.Url(kUploadPath)},
          {kSecret, kSecretValue}};
}

std::vector<std::string> CrashFlowFixture::OfferArguments(
    const std::filesystem::path& reports, const std::filesystem::path& language) const {
  return {"offer",
          "--reports",
          reports.string(),
          "--app-name",
          "downloader",
          "--app-version",
          "1.0.1.0",
          "--url",
          server_.Url(kUploadPath),
          "--privacy",
          "http://127.0.0.1:9/link/00000292",
          "--language",
          language.string()};
}
