// The images are drawn, not stored: drawing them again gives the very bytes
// that the archive holds, so every build packs the same skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/archive/package_archive.h"
#include "tests/support/sandbox.h"

namespace {

class SkinDeterminismTest : public testing_support::SandboxTest {};

TEST_F(SkinDeterminismTest, RedrawnImagesMatchTheArchive) {
  auto list = Sandbox() / "images.list";
  std::string command = std::string(BRAMBLE_SKIN_IMAGES_TOOL) + " " +
                        (Sandbox() / "images").string() + " " + list.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto opened = PackageArchive::OpenFile(BRAMBLE_SKIN_ARCHIVE_PATH);
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;

  std::ifstream lines(list);
  std::string line;
  int images = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, file;
    std::getline(fields, name, '|');
    std::getline(fields, file, '|');
    auto packed = archive->ReadEntry(name);
    ASSERT_TRUE(packed) << name;
    EXPECT_TRUE(*packed == testing_support::ReadFileBytes(file)) << name;
    ++images;
  }
  EXPECT_EQ(images, 51);
  EXPECT_EQ(archive->EntryCount(), static_cast<std::size_t>(images) + 3);  // plus the layouts
}

}  // namespace
