#include "base/archive/package_archive.h"

namespace {

constexpr std::uint32_t kUnixDirectoryBit = 0x40000000;   // S_IFDIR in the high half
constexpr std::uint32_t kUnixOwnerWriteBit = 0x00800000;  // S_IWUSR in the high half
constexpr std::uint32_t kDosReadOnly = 0x01;
constexpr std::uint32_t kDosFolder = 0x10;

}  // namespace

bool ArchiveEntry::IsFolder() const {
  return (attributes & kUnixDirectoryBit) != 0 || (attributes & kDosFolder) != 0;
}

bool ArchiveEntry::IsReadOnly() const {
  return (attributes & kDosReadOnly) != 0 || (attributes & kUnixOwnerWriteBit) == 0;
}

std::uint32_t ArchiveEntry::PermissionBits() const {
  std::uint32_t bits = (attributes >> 16) & 0777;
  if (bits == 0) bits = IsFolder() ? 0755 : 0644;
  if (IsReadOnly()) bits &= ~0222u;
  // A folder that cannot be entered or written would stop the unpacking of its
  // own content, so folders always stay usable by their owner.
  if (IsFolder()) bits |= 0700;
  return bits;
}
