// CLoader on real archives in memory and a real unpack folder: the progress
// lines, replacing old copies, hostile names, and the check's verdict.
#include "loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "sandbox.h"
#include "zip_writer.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

ZipItem Item(std::string name, std::string content, std::uint32_t mode = 0100600) {
  ZipItem item;
  item.name = std::move(name);
  item.content = std::move(content);
  item.mode = mode;
  return item;
}

// Collects what the loader prints.
class Output {
 public:
  Output() : file_(std::tmpfile()) {}
  ~Output() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    char piece[4096];
    std::size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file_)) > 0) text.append(piece, got);
    return text;
  }

 private:
  std::FILE* file_;
};

class LoaderTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    folder_ = (Sandbox() / "vrel").string() + "/";
    std::filesystem::create_directories(folder_);
  }
  void UsePackage(const std::vector<ZipItem>& items) {
    std::string error;
    ASSERT_TRUE(WriteZip(Sandbox() / "package.zip", items, {}, &error)) << error;
    package_ = ReadFileBytes(Sandbox() / "package.zip");
  }
  CLoader MakeLoader() {
    return CLoader(folder_,
                   {reinterpret_cast<const std::uint8_t*>(package_.data()), package_.size()},
                   out_.file());
  }
  std::filesystem::path In(const std::string& name) const {
    return std::filesystem::path(folder_) / name;
  }

  std::string folder_;
  std::string package_;
  Output out_;
};

constexpr const char* kZero = sizeof(void*) == 8 ? "0000000000000000" : "00000000";

TEST_F(LoaderTest, UnpacksEveryEntryAndPrintsItsProgress) {
  UsePackage({Item("/bramble", "#!/bin/sh\n", 0100700), Item("/sub/", "", 040755),
              Item("/sub/inner", "in"), Item("union.db", "[UNION]")});
  CLoader loader = MakeLoader();
  EXPECT_EQ(loader.Extract(), 1);
  EXPECT_TRUE(loader.Check());
  EXPECT_EQ(ReadFileBytes(In("bramble")), "#!/bin/sh\n");
  EXPECT_EQ(ReadFileBytes(In("sub/inner")), "in");
  EXPECT_EQ(ReadFileBytes(In("union.db")), "[UNION]");

  const std::string text = out_.Text();
  const std::string expectedExtract = std::string("CLoader::Extract()\n") +
                                      "UnZipItem(/bramble)=" + kZero + "\n" +
                                      "UnZipItem(/sub/inner)=" + kZero + "\n" +
                                      "UnZipItem(union.db)=" + kZero + "\n" + "CLoader::Check()\n";
  ASSERT_EQ(text.substr(0, expectedExtract.size()), expectedExtract);
  // The error number shown before each test is whatever the last call left.
  std::string rest = text.substr(expectedExtract.size());
  for (const char* file : {"bramble", "sub/inner", "union.db"}) {
    std::string prefix = "CheckFile(" + In(file).string() + ")=";
    ASSERT_EQ(rest.compare(0, prefix.size(), prefix), 0) << rest;
    rest = rest.substr(rest.find('\n') + 1);
  }
  EXPECT_EQ(rest, "");
}

TEST_F(LoaderTest, OldCopiesAreReplacedWhateverIsInTheWay) {
  UsePackage({Item("/a", "new a"), Item("/b", "new b"), Item("/c", "new c")});
  WriteFileBytes(In("a"), "old read-only a");
  std::filesystem::permissions(In("a"), std::filesystem::perms::owner_read);
  WriteFileBytes(Sandbox() / "outside", "keep");
  std::filesystem::create_symlink(Sandbox() / "outside", In("b"));
  WriteFileBytes(In("logs/today.log"), "not in the package");

  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  EXPECT_TRUE(loader.Check());
  EXPECT_EQ(ReadFileBytes(In("a")), "new a");
  EXPECT_FALSE(std::filesystem::is_symlink(In("b")));
  EXPECT_EQ(ReadFileBytes(In("b")), "new b");
  EXPECT_EQ(ReadFileBytes(Sandbox() / "outside"), "keep");
  EXPECT_EQ(ReadFileBytes(In("logs/today.log")), "not in the package");
}

TEST_F(LoaderTest, AFolderInTheWayIsReportedButStillPassesTheCheck) {
  UsePackage({Item("/a", "a")});
  WriteFileBytes(In("a/keep"), "x");
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  const std::string text = out_.Text();
  EXPECT_NE(text.find("DeleteFile(" + In("a").string() + ")=" + std::to_string(EISDIR) + "\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(std::string("UnZipItem(/a)=") + kZero), std::string::npos) << text;
  // Only presence counts.
  EXPECT_TRUE(loader.Check());
}

TEST_F(LoaderTest, AFileThatCannotBeWrittenFailsTheCheck) {
  const std::string tooLong(300, 'n');
  UsePackage({Item("/first", "1"), Item("/" + tooLong, "x"), Item("/last", "2")});
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  EXPECT_EQ(ReadFileBytes(In("last")), "2") << "one failure does not stop the walk";
  EXPECT_FALSE(loader.Check());
  EXPECT_NE(out_.Text().find("UnZipItem(/" + tooLong + ")=" + std::string(kZero).substr(2) + "24"),
            std::string::npos)
      << "ENAMETOOLONG (36) shown in hexadecimal";
}

TEST_F(LoaderTest, HostileNamesNeverWriteOutsideTheFolder) {
  // The unpack folder sits two levels down so that escapes have somewhere to land.
  folder_ = (Sandbox() / "a" / "vrel").string() + "/";
  std::filesystem::create_directories(folder_);
  std::filesystem::create_directories(Sandbox() / "elsewhere");
  std::filesystem::create_directory_symlink(Sandbox() / "elsewhere", In("linked"));
  UsePackage({Item("../x", "1"), Item("/abs", "2"), Item("\\back", "3"), Item("a/../../x", "4"),
              Item("..\\..\\y", "5"), Item("linked/w", "7"), Item("/bramble", "ok", 0100700)});
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);

  // Everything written is below the folder; nothing else appeared in the sandbox.
  std::vector<std::string> outside;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Sandbox())) {
    std::string path = entry.path().string();
    if (path.rfind(folder_, 0) != 0 && path + "/" != folder_ && entry.path() != Sandbox() / "a" &&
        entry.path() != Sandbox() / "vrel" && entry.path() != Sandbox() / "elsewhere" &&
        entry.path() != Sandbox() / "package.zip") {
      outside.push_back(path);
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{});
  EXPECT_EQ(ReadFileBytes(In("abs")), "2");
  EXPECT_EQ(ReadFileBytes(In("back")), "3");
  EXPECT_EQ(ReadFileBytes(In("bramble")), "ok");

  const std::string text = out_.Text();
  for (const char* name : {"../x", "a/../../x", "..\\..\\y", "linked/w"}) {
    EXPECT_NE(text.find(std::string("SkipUnsafeName(") + name + ")\n"), std::string::npos) << name;
  }
  EXPECT_TRUE(loader.Check()) << "refused names are not part of what must be there";
}

TEST_F(LoaderTest, UnreadablePackageStartsNothing) {
  package_ = "definitely not a zip archive";
  CLoader loader = MakeLoader();
  EXPECT_EQ(loader.Extract(), 0);
  EXPECT_FALSE(loader.Check());
  EXPECT_EQ(out_.Text(), "CLoader::Extract()\nCLoader::Check()\n");
}

TEST_F(LoaderTest, StartRunsTheDownloaderInTheFolderWithoutArguments) {
  UsePackage({Item("/union.db", "x")});
  {
    CLoader loader = MakeLoader();
    EXPECT_EQ(loader.Start(), 0) << "no downloader: nothing to start";
    EXPECT_EQ(out_.Text(), "CLoader::Start()\n");
  }
  UsePackage(
      {Item("/bramble",
            "#!/bin/sh\n{ pwd -P; echo \"$#\"; } > started.partial && mv started.partial started\n",
            0100700)});
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  EXPECT_EQ(loader.Start(), 1);
  EXPECT_NE(out_.Text().find("ShellExecute:" + folder_ + "/bramble\n"), std::string::npos)
      << out_.Text();
  ASSERT_TRUE(testing_support::WaitFor([&] { return std::filesystem::exists(In("started")); },
                                       std::chrono::seconds(10)));
  EXPECT_EQ(ReadFileBytes(In("started")), std::filesystem::canonical(folder_).string() + "\n0\n");
}

}  // namespace
