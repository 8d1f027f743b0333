// Disk-space questions over the mounted file systems. The file system that
// holds $HOME plays the system's first drive; the other local, non-removable,
// writable mounts are the further "fixed drives". A drive is named by the folder
// a download folder is built on: $HOME for the first drive, the mount point for
// the others. On Windows the drives are the system's drive letters in its own
// order (the first is normally the system drive), each named by letter and
// colon ("D:"), and a path's space is that of the drive its first two
// characters name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CLogFile;

enum class DriveKind { kFixed, kRemovable, kOptical, kNetwork, kVirtual, kReadOnly };

struct DriveRoot {
  std::filesystem::path root;
  DriveKind kind = DriveKind::kFixed;
};

struct DiskSpace {
  std::uint64_t freeToCaller = 0;
  std::uint64_t total = 0;
  std::uint64_t totalFree = 0;
  // Files the caller may still make (free inodes); -1 when the file system
  // keeps no fixed table of them. A disk with bytes but no file to put them
  // in has no room either.
  std::int64_t freeFiles = -1;
};

// Where the drive list, the space figures and the log lines come from; tests
// replace them to play machines they do not have.
struct DiskProbe {
  // First the home drive, then every other mount in mount order.
  std::function<std::vector<DriveRoot>()> drives;
  // Space of the file system holding path; nothing when it cannot be read.
  std::function<std::optional<DiskSpace>(const std::filesystem::path&)> space;
  // Log that receives the line of each visited drive; null means CLogFile::Instance().
  CLogFile* log = nullptr;
};

// This machine's drives and space figures.
DiskProbe SystemDiskProbe();
std::vector<DriveRoot> SystemDrives();
// Space of the file system holding the nearest existing folder of path (path
// must be absolute).
std::optional<DiskSpace> SystemDiskSpace(const std::filesystem::path& path);

// The drive to propose a download folder on: the first fixed drive after the
// first one that has strictly more than required bytes free to the caller (and
// files left to make), else the first drive when it has. Each visited fixed drive gets a log line.
std::optional<std::filesystem::path> FindDriveWithSpace(std::uint64_t required,
                                                        const DiskProbe& probe = SystemDiskProbe());
// True when the file system that would hold path has strictly more than
// required bytes free to the caller, and files left to make. path is UTF-8; short (under two bytes)
// or relative paths have no drive.
bool HasFreeSpace(std::uint64_t required, std::string_view path,
                  const DiskProbe& probe = SystemDiskProbe());
