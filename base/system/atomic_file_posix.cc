#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/core/write_all.h"
#include "base/system/atomic_file.h"

Outcome ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                              std::optional<std::filesystem::perms> permissions) {
  mode_t mode = 0644;
  if (permissions) {
    mode = static_cast<mode_t>(*permissions & std::filesystem::perms::mask);
  } else if (struct stat existing; ::stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  }
  // Hidden, so a file manager showing the folder never shows it.
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Outcome::FromErrno("cannot create a file beside " + target.string(), errno);
  Outcome status = WriteAll(fd, bytes);
  if (status && ::fchmod(fd, mode) != 0) status = Outcome::FromErrno("fchmod", errno);
  if (status && ::fsync(fd) != 0) status = Outcome::FromErrno("fsync", errno);
  if (::close(fd) != 0 && status) status = Outcome::FromErrno("close", errno);
  if (status && ::rename(temp.c_str(), target.c_str()) != 0)
    status = Outcome::FromErrno("cannot rename over " + target.string(), errno);
  if (!status) ::unlink(temp.c_str());
  return status;
}
