// What the archive tests share: archives written by the project's writer from
// a list of items, and incompressible content.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/archive/package_archive.h"
#include "tests/support/sandbox.h"
#include "tools/zippack/zip_writer.h"

inline ZipItem Item(std::string name, std::string content, std::uint32_t mode) {
  ZipItem item;
  item.name = std::move(name);
  item.content = std::move(content);
  item.mode = mode;
  return item;
}

class PackageArchiveTest : public testing_support::SandboxTest {
 protected:
  // Writes items into an archive and returns its bytes.
  std::string Pack(const std::vector<ZipItem>& items, std::int64_t time = 1700000000) {
    Outcome written = WriteZip(Sandbox() / "pack.zip", items, ZipOptions{time});
    EXPECT_TRUE(written) << written.message();
    return testing_support::ReadFileBytes(Sandbox() / "pack.zip");
  }
  static std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }
};

inline std::string Noise(std::size_t size) {
  std::string out(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : out) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return out;
}
