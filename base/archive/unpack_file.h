// What unpacking asks of the file system, one file per platform. Failures
// carry the system's error number: ExtractTo hands it on to its callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/core/native_handle.h"
#include "base/core/outcome.h"

// Makes the folder target with the given permission bits; a folder already
// there counts as made, anything else there is a failure.
Outcome MakeUnpackedFolder(const std::filesystem::path& target, std::uint32_t permissions);

// A file written beside its target under a hidden name and put in the
// target's place only once complete, so a reader never sees half a file and a
// failed write leaves the previous copy as it was.
class PendingFile {
 public:
  // Fails when the temporary file cannot be made, and with ELOOP when target
  // is a symbolic link: a link planted there is neither followed nor replaced.
  static Result<std::unique_ptr<PendingFile>> Begin(const std::filesystem::path& target);
  // Without Finish the temporary file goes.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  Outcome Write(std::string_view bytes);
  // Gives the file its access and modification times (seconds since the
  // epoch; not being able to is no failure) and exactly the permission bits
  // (no umask), then renames it over the target. Where the file system keeps
  // them, the file also gets its creation time and the hidden, system and
  // archive marks of the entry's MS-DOS attributes (dosAttributes, the low
  // byte of its external attributes).
  Outcome Finish(std::int64_t accessed, std::int64_t modified, std::uint32_t permissions,
                 std::int64_t created, std::uint32_t dosAttributes);

 private:
  PendingFile(NativeHandle file, std::filesystem::path temporary, std::filesystem::path target);
  void Discard();

  NativeHandle file_;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
};

// Makes room for a file at target: anything there that is not a regular file
// (a planted link, a folder) is removed; a regular file stays for the rename.
// Succeeds with nothing done when the place is free or holds a file.
Outcome ClearForFile(const std::filesystem::path& target);

// Whether anything (a link too, unfollowed) is at path.
bool SomethingAt(const std::filesystem::path& path);

// The size in bytes of file.
Result<std::uint64_t> FileSizeOf(const std::filesystem::path& file);

// Opens the ZIP archive file for minizip's reader (an unzFile) under any name
// the file system takes; null when it cannot be opened.
void* OpenZipArchiveFile(const std::filesystem::path& file);
