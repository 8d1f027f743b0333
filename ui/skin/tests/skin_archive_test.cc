// The archive holds the layouts at its root and every image of the skin under
// skin/downloader/ with the size the layouts and windows expect.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "base/archive/package_archive.h"

namespace {

// Zero by default; ReadPngSize returns one only after filling both fields.
struct PngSize {
  int width = 0, height = 0;
};

// Width and height from the PNG header (IHDR follows the 8-byte signature).
std::optional<PngSize> ReadPngSize(const std::string& bytes) {
  // Besides the signature, bytes 12 to 15 must name the first chunk; the 24-byte minimum keeps
  // every read below, up to offset 23, in bounds.
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    // Each char passes through uint8_t first so that a byte above 0x7F does not sign-extend into
    // the high bits.
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
  };
  // Width is the big-endian word at offset 16, height the one at 20.
  return PngSize{static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

TEST(SkinArchiveTest, LayoutsAtTheRootAreDeclaredUtf8) {
  auto opened = PackageArchive::OpenFile(BRAMBLE_SKIN_ARCHIVE_PATH);
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  for (const char* name : {"downloader.xml", "settings.xml", "exit_confirm.xml"}) {
    auto xml = archive->ReadEntry(name);
    ASSERT_TRUE(xml) << name;
    // rfind starting at position 0 can only match at the very start, so this checks that the file
    // begins with the declaration.
    EXPECT_EQ(xml->rfind(R"(<?xml version="1.0" encoding="utf-8" standalone="yes" ?>)", 0), 0u)
        << name;
  }
}

TEST(SkinArchiveTest, EveryImageHasItsNameAndSize) {
  auto opened = PackageArchive::OpenFile(BRAMBLE_SKIN_ARCHIVE_PATH);
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  // The single images; the loop below adds four state files for each of the 10 stems, 40 more, 51
  // entries in all.
  std::map<std::string, PngSize> expected = {
      {"main_bg.png", {875, 565}},      {"settings_bg.png", {592, 402}},
      {"exit_bg.png", {592, 231}},      {"pgs_bg.png", {424, 26}},
      {"pgs_fg.png", {424, 26}},        {"check_Normal.png", {12, 12}},
      {"uncheck_Normal.png", {12, 12}}, {"box.png", {390, 28}},
      {"input.png", {106, 26}},         {"frame_bg.png", {532, 92}},
      {"icon.png", {100, 100}},
  };
  struct Set {
    const char* stem;
    PngSize size;
  } sets[] = {{"bigbtn", {116, 36}},  {"btn", {100, 28}},     {"btnok", {100, 28}},
              {"btnclose", {11, 10}}, {"btnmin", {13, 13}},   {"set", {13, 13}},
              {"btnpause", {58, 28}}, {"btnstart", {58, 28}}, {"RedButton", {116, 40}},
              {"smallbtn", {112, 36}}};
  for (const auto& set : sets) {
    for (const char* state : {"_Normal.png", "_Hover.png", "_Push.png", "_Disable.png"}) {
      expected[std::string(set.stem) + state] = set.size;
    }
  }
  // Raw bytes kept per file so the state images can be compared afterwards.
  std::map<std::string, std::string> faces;  // content per file, to see the states differ
  for (const auto& [name, size] : expected) {
    auto bytes = archive->ReadEntry("skin/downloader/" + name);
    // ASSERT ends the test at the first missing or unreadable entry.
    ASSERT_TRUE(bytes) << name;
    auto png = ReadPngSize(*bytes);
    ASSERT_TRUE(png) << name;
    EXPECT_EQ(png->width, size.width) << name;
    EXPECT_EQ(png->height, size.height) << name;
    faces[name] = *bytes;
  }
  // Normal must differ from every other state and hover from push; comparing bytes catches two
  // states drawn alike. Push and disable are not compared.
  for (const auto& set : sets) {
    std::string stem = set.stem;
    EXPECT_NE(faces[stem + "_Normal.png"], faces[stem + "_Hover.png"]) << stem;
    EXPECT_NE(faces[stem + "_Normal.png"], faces[stem + "_Push.png"]) << stem;
    EXPECT_NE(faces[stem + "_Normal.png"], faces[stem + "_Disable.png"]) << stem;
    EXPECT_NE(faces[stem + "_Hover.png"], faces[stem + "_Push.png"]) << stem;
  }
}

TEST(SkinArchiveTest, EntriesCarryOneFixedTimeInAFixedOrder) {
  auto opened = PackageArchive::OpenFile(BRAMBLE_SKIN_ARCHIVE_PATH);
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  const auto& entries = archive->Entries();
  // Three entries are needed for the fixed first names and so the loop below starts inside the
  // list.
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "downloader.xml");
  EXPECT_EQ(entries[1].name, "settings.xml");
  EXPECT_EQ(entries[2].name, "exit_confirm.xml");
  // From index 3 on, names must be strictly ascending, which also rules out duplicates; the i + 1
  // bound keeps each pair in range.
  for (std::size_t i = 3; i + 1 < entries.size(); ++i) {
    EXPECT_LT(entries[i].name, entries[i + 1].name);
  }
  // Every entry must carry the first entry's modification time.
  for (const auto& entry : entries) EXPECT_EQ(entry.modified, entries[0].modified) << entry.name;
}

}  // namespace
