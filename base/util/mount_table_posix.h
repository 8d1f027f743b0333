// The mounted file systems, read from the kernel's mount table, and which of
// them count as "fixed drives": local, non-removable, writable disks. The
// drive list of disk_space.h on this platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/util/disk_space.h"

struct MountEntry {
  std::string mountPoint;
  std::string fsType;
  std::string source;
  bool readOnly = false;
  unsigned major = 0;  // device numbers of the mounted file system
  unsigned minor = 0;
};

// Entries of a /proc/<pid>/mountinfo text, in mount order. Lines that do not
// parse are passed over; octal escapes (\040 for a blank) are decoded.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// What kind of drive an entry is. Removable media are told by the "removable"
// flag of the block device under sysDevBlock (/sys/dev/block/<major>:<minor>).
DriveKind ClassifyMount(const MountEntry& entry,
                        const std::filesystem::path& sysDevBlock = "/sys/dev/block");
