#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/block_file.h"

namespace {

boost::system::error_code LastError() {
  return {errno, boost::system::generic_category()};
}

class PosixBlockFile final : public BlockFile {
 public:
  explicit PosixBlockFile(int fd) : fd_(fd) {}
  ~PosixBlockFile() override { ::close(fd_); }
  PosixBlockFile(const PosixBlockFile&) = delete;
  PosixBlockFile& operator=(const PosixBlockFile&) = delete;

  bool WriteAt(std::int64_t offset, std::span<const char> data,
               boost::system::error_code& error) override {
    while (!data.empty()) {
      const ssize_t written = ::pwrite(fd_, data.data(), data.size(), offset);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        error = LastError();
        return false;
      }
      // A short write without an error is the file system filling up: the
      // next call says so.
      data = data.subspan(static_cast<std::size_t>(written));
      offset += written;
    }
    return true;
  }

  std::int64_t ReadAt(std::int64_t offset, std::span<char> data,
                      boost::system::error_code& error) override {
    std::int64_t done = 0;
    while (!data.empty()) {
      const ssize_t got = ::pread(fd_, data.data(), data.size(), offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = LastError();
        return -1;
      }
      if (got == 0) break;
      data = data.subspan(static_cast<std::size_t>(got));
      offset += got;
      done += got;
    }
    return done;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<BlockFile> OpenBlockFile(const std::filesystem::path& path, bool create,
                                         boost::system::error_code& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<PosixBlockFile>(fd);
}

bool IsMissingFolder(const boost::system::error_code& error) {
  return error == boost::system::errc::no_such_file_or_directory;
}
