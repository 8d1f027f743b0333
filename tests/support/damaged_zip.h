// A ZIP archive whose only entry declares a size it does not have, as a damaged
// or hostile file would: the central directory claims declaredSize bytes (in
// its ZIP64 field when the size needs one; readers that skip that field see
// 4 GiB) for content that is much shorter.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace testing_support {

inline std::string ZipDeclaringSize(const std::string& name, const std::string& content,
                                    std::uint64_t declaredSize) {
  auto u16 = [](std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  auto u32 = [&](std::string& out, std::uint32_t v) {
    u16(out, v & 0xffff);
    u16(out, v >> 16);
  };
  auto u64 = [&](std::string& out, std::uint64_t v) {
    u32(out, static_cast<std::uint32_t>(v));
    u32(out, static_cast<std::uint32_t>(v >> 32));
  };
  const auto size = static_cast<std::uint32_t>(content.size());
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(size)));
  std::string zip;
  // Local header, stored; its size says "see the ZIP64 field" so that it is
  // not compared with the directory's.
  u32(zip, 0x04034b50);
  u16(zip, 45);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, 0x21);
  u32(zip, crc);
  u32(zip, size);
  u32(zip, 0xffffffff);
  u16(zip, static_cast<std::uint32_t>(name.size()));
  u16(zip, 0);
  zip += name;
  zip += content;
  const auto directoryAt = static_cast<std::uint32_t>(zip.size());
  std::string directory;
  u32(directory, 0x02014b50);
  u16(directory, 0x0300 | 45);
  u16(directory, 45);
  u16(directory, 0);
  u16(directory, 0);
  u16(directory, 0);
  u16(directory, 0x21);
  u32(directory, crc);
  const bool zip64 = declaredSize >= 0xffffffff;
  u32(directory, size);
  u32(directory, zip64 ? 0xffffffff : static_cast<std::uint32_t>(declaredSize));
  u16(directory, static_cast<std::uint32_t>(name.size()));
  u16(directory, zip64 ? 12 : 0);
  u16(directory, 0);
  u16(directory, 0);
  u16(directory, 0);
  u32(directory, 0100644u << 16);
  u32(directory, 0);
  directory += name;
  if (zip64) {
    u16(directory, 0x0001);
    u16(directory, 8);
    u64(directory, declaredSize);
  }
  zip += directory;
  u32(zip, 0x06054b50);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, 1);
  u16(zip, 1);
  u32(zip, static_cast<std::uint32_t>(directory.size()));
  u32(zip, directoryAt);
  u16(zip, 0);
  return zip;
}

}  // namespace testing_support
