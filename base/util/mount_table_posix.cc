#include "base/util/mount_table_posix.h"

#include <array>
#include <fstream>
#include <sstream>

namespace {

// File systems that live on a local block device and can hold a download.
constexpr std::array kDiskFileSystems = {
    "ext2",  "ext3",  "ext4", "xfs",   "btrfs",   "f2fs", "jfs",      "reiserfs", "vfat",
    "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "zfs",  "bcachefs", "nilfs2",   "hfsplus"};
constexpr std::array kOpticalFileSystems = {"iso9660", "udf"};
constexpr std::array kNetworkFileSystems = {
    "nfs", "nfs4",  "cifs",      "smb3",   "smbfs",      "9p",    "ceph",
    "afs", "ncpfs", "glusterfs", "lustre", "fuse.sshfs", "davfs", "fuse.rclone"};

template <std::size_t N>
bool OneOf(std::string_view value, const std::array<const char*, N>& names) {
  for (const char* name : names) {
    if (value == name) return true;
  }
  return false;
}

std::string DecodeOctalEscapes(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string_view::npos) {
        out.push_back(static_cast<char>(std::stoi(std::string(digits), nullptr, 8)));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

bool HasOption(std::string_view options, std::string_view wanted) {
  std::size_t start = 0;
  while (start <= options.size()) {
    std::size_t end = options.find(',', start);
    if (end == std::string_view::npos) end = options.size();
    if (options.substr(start, end - start) == wanted) return true;
    start = end + 1;
  }
  return false;
}

bool ReadsOne(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string value;
  return (in >> value) && value == "1";
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    // id parent major:minor root mount-point options [optional...] - type source super-options
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 6 || dash + 2 >= f.size()) continue;

    MountEntry entry;
    const std::size_t colon = f[2].find(':');
    if (colon == std::string::npos) continue;
    try {
      entry.major = static_cast<unsigned>(std::stoul(f[2].substr(0, colon)));
      entry.minor = static_cast<unsigned>(std::stoul(f[2].substr(colon + 1)));
    } catch (const std::exception&) {
      continue;
    }
    entry.mountPoint = DecodeOctalEscapes(f[4]);
    entry.fsType = f[dash + 1];
    entry.source = DecodeOctalEscapes(f[dash + 2]);
    const std::string superOptions = dash + 3 < f.size() ? f[dash + 3] : "";
    entry.readOnly = HasOption(f[5], "ro") || HasOption(superOptions, "ro");
    entries.push_back(std::move(entry));
  }
  return entries;
}

DriveKind ClassifyMount(const MountEntry& entry, const std::filesystem::path& sysDevBlock) {
  if (OneOf(entry.fsType, kOpticalFileSystems)) return DriveKind::kOptical;
  if (OneOf(entry.fsType, kNetworkFileSystems)) return DriveKind::kNetwork;
  if (!OneOf(entry.fsType, kDiskFileSystems)) return DriveKind::kVirtual;
  if (entry.readOnly) return DriveKind::kReadOnly;

  // A partition carries no flag of its own; its disk (the parent folder) does.
  std::error_code ec;
  const auto device = std::filesystem::canonical(
      sysDevBlock / (std::to_string(entry.major) + ":" + std::to_string(entry.minor)), ec);
  if (!ec) {
    const bool isPartition = std::filesystem::exists(device / "partition", ec);
    const auto disk = isPartition ? device.parent_path() : device;
    if (ReadsOne(disk / "removable")) return DriveKind::kRemovable;
  }
  return DriveKind::kFixed;
}
