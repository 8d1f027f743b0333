#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <string>

#include "base/archive/unpack_file.h"
#include "base/core/write_all.h"

Outcome MakeUnpackedFolder(const std::filesystem::path& target, std::uint32_t permissions) {
  if (::mkdir(target.c_str(), static_cast<mode_t>(permissions)) == 0) return Outcome::Ok();
  const int failure = errno;
  struct stat existing {};
  if (failure == EEXIST && ::lstat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    return Outcome::Ok();
  return Outcome::FromErrno("cannot make " + target.string(), failure);
}

Result<std::unique_ptr<PendingFile>> PendingFile::Begin(const std::filesystem::path& target) {
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
    return Outcome::FromErrno(target.string(), ELOOP);
  std::string temporary = (target.parent_path() / ".unpacking-XXXXXX").string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Outcome::FromErrno("cannot create a file beside " + target.string(), errno);
  return std::unique_ptr<PendingFile>(new PendingFile(fd, temporary, target));
}

void PendingFile::Discard() {
  if (file_ == kNoNativeHandle) return;
  ::close(static_cast<int>(file_));
  file_ = kNoNativeHandle;
  ::unlink(temporary_.c_str());
}

Outcome PendingFile::Write(std::string_view bytes) {
  return WriteAll(static_cast<int>(file_), bytes);
}

// No creation time and no MS-DOS marks here: the mode bits say it all.
Outcome PendingFile::Finish(std::int64_t accessed, std::int64_t modified, std::uint32_t permissions,
                            std::int64_t, std::uint32_t) {
  const int fd = static_cast<int>(file_);
  struct timespec times[2] = {{static_cast<time_t>(accessed), 0},
                              {static_cast<time_t>(modified), 0}};
  ::futimens(fd, times);
  Outcome status;
  if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0)
    status = Outcome::FromErrno("fchmod", errno);
  file_ = kNoNativeHandle;
  if (::close(fd) != 0 && status) status = Outcome::FromErrno("close", errno);
  if (status && ::rename(temporary_.c_str(), target_.c_str()) != 0)
    status = Outcome::FromErrno("cannot rename over " + target_.string(), errno);
  if (!status) ::unlink(temporary_.c_str());
  return status;
}

Outcome ClearForFile(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return Outcome::Ok();
  if (::unlink(target.c_str()) != 0)
    return Outcome::FromErrno("cannot delete " + target.string(), errno);
  return Outcome::Ok();
}

bool SomethingAt(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

Result<std::uint64_t> FileSizeOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return Outcome::FromErrno(file.string(), errno);
  return static_cast<std::uint64_t>(info.st_size);
}

void* OpenZipArchiveFile(const std::filesystem::path& file) {
  return unzOpen64(file.c_str());
}
