// CLoader on real archives in memory and a real unpack folder: the progress
// lines, replacing old copies, hostile names, and the check's verdict.
#include "loader/unpack/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <set>

#include "tests/support/sandbox.h"
#include "tests/support/small_disk.h"
#include "tools/zippack/zip_writer.h"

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

// Bytes that do not compress, so an entry takes its full size on disk.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  for (char& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

// Names in folder, temporary files included.
std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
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
    Outcome written = WriteZip(Sandbox() / "package.zip", items, {});
    ASSERT_TRUE(written) << written.message();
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

TEST_F(LoaderTest, AFolderInTheWayIsReportedAndFailsTheCheck) {
  UsePackage({Item("/a", "a")});
  WriteFileBytes(In("a/keep"), "x");
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  const std::string text = out_.Text();
  EXPECT_NE(text.find("DeleteFile(" + In("a").string() + ")=" + std::to_string(EISDIR) + "\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(std::string("UnZipItem(/a)=") + kZero), std::string::npos) << text;
  // Something is there, but not this package's file.
  EXPECT_FALSE(loader.Check());
}

// A full disk while a newer package is unpacked: the entry that does not fit
// keeps its previous copy whole, nothing half-written or temporary stays, and
// the check refuses to start the mixed folder.
TEST_F(LoaderTest, AFullDiskKeepsThePreviousCopyAndFailsTheCheck) {
  if (!testing_support::CanMountSmallDisk()) GTEST_SKIP() << "needs root for a private tmpfs";
  const std::string oldSkin = Noise(200 * 1024, 1);
  const std::string newSkin = Noise(400 * 1024, 2);
  UsePackage({Item("/bramble", "#!/bin/sh\n", 0100700), Item("/downloader.skin", oldSkin),
              Item("union.db", "[UNION]")});
  const std::string firstPackage = package_;
  UsePackage({Item("/bramble", "#!/bin/sh\n", 0100700), Item("/downloader.skin", newSkin),
              Item("union.db", "[UNION]")});
  const std::string secondPackage = package_;

  const std::filesystem::path disk = Sandbox() / "disk";
  folder_ = (disk / "vrel").string() + "/";
  const bool passed = testing_support::RunOnSmallDisk(disk, 1024 * 1024, [&] {
    std::filesystem::create_directories(folder_);
    package_ = firstPackage;
    CLoader first = MakeLoader();
    if (first.Extract() != 1 || !first.Check()) return false;
    // Leave room for a quarter of the new skin: even with the old copy gone first
    // it would not fit.
    struct statvfs room {};
    ::statvfs(disk.c_str(), &room);
    const std::uint64_t free = std::uint64_t(room.f_bavail) * room.f_frsize;
    WriteFileBytes(disk / "filler", std::string(free - 100 * 1024, 'f'));

    package_ = secondPackage;
    CLoader second = MakeLoader();
    const bool walked = second.Extract() == 1;
    const bool checked = second.Check();
    const std::string text = out_.Text();
    const bool reported = text.find("UnZipItem(/downloader.skin)=" + std::string(kZero).substr(2) +
                                    "1C\n") != std::string::npos;
    const bool kept = ReadFileBytes(In("downloader.skin")) == oldSkin;
    const auto names = NamesIn(folder_);
    const bool clean = names == std::set<std::string>{"bramble", "downloader.skin", "union.db"};
    if (!walked || checked || !reported || !kept || !clean) {
      std::fprintf(stderr, "walked %d checked %d reported %d kept %d clean %d\n%s\n", walked,
                   checked, reported, kept, clean, text.c_str());
      for (const auto& name : names) std::fprintf(stderr, "  in folder: %s\n", name.c_str());
      return false;
    }
    return true;
  });
  EXPECT_TRUE(passed) << "see the child's lines above";
}

// A damaged entry never replaces the good copy of an earlier start.
TEST_F(LoaderTest, ADamagedEntryKeepsThePreviousCopyAndFailsTheCheck) {
  const std::string content = Noise(40000, 3);
  UsePackage({Item("/data", content), Item("/after", "after")});
  package_[20000] = static_cast<char>(package_[20000] ^ 0x5a);
  WriteFileBytes(In("data"), "the good copy of an earlier start");
  CLoader loader = MakeLoader();
  ASSERT_EQ(loader.Extract(), 1);
  EXPECT_EQ(ReadFileBytes(In("data")), "the good copy of an earlier start");
  EXPECT_EQ(ReadFileBytes(In("after")), "after");
  EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"after", "data"}));
  EXPECT_FALSE(loader.Check()) << "every file is there, but one is not this package's";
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
  EXPECT_NE(out_.Text().find("ShellExecute:" + folder_ + "bramble\n"), std::string::npos)
      << out_.Text();
  ASSERT_TRUE(testing_support::WaitFor([&] { return std::filesystem::exists(In("started")); },
                                       std::chrono::seconds(10)));
  EXPECT_EQ(ReadFileBytes(In("started")), std::filesystem::canonical(folder_).string() + "\n0\n");
}

// The path the downloader is started by names it after exactly one separator,
// whether or not the folder it was given ends in one.
TEST_F(LoaderTest, TheDownloadersPathHasOneSeparatorBeforeItsName) {
  UsePackage({Item("/bramble", "#!/bin/sh\n: > started.partial && mv started.partial started\n",
                   0100700)});
  const std::string bare = folder_.substr(0, folder_.size() - 1);
  for (const std::string& given : {folder_, bare}) {
    SCOPED_TRACE(given);
    Output out;
    CLoader loader(given, {reinterpret_cast<const std::uint8_t*>(package_.data()), package_.size()},
                   out.file());
    ASSERT_EQ(loader.Extract(), 1);
    EXPECT_EQ(loader.Start(), 1);
    const std::string text = out.Text();
    EXPECT_NE(text.find("\nShellExecute:" + bare + "/bramble\n"), std::string::npos) << text;
    ASSERT_TRUE(testing_support::WaitFor([&] { return std::filesystem::exists(In("started")); },
                                         std::chrono::seconds(10)));
    std::filesystem::remove(In("started"));
  }
}

}  // namespace
