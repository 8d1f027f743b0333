// The test build of thistle, whose package holds a stand-in downloader that
// records its working folder and arguments: the whole program as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "loader/tests/package_list.h"
#include "loader/tests/run_program.h"
#include "tests/support/runtime/desktop_only.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

namespace {

constexpr std::int64_t kPackageTime = 1704067200;

class ThistleTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    data_ = Sandbox() / "data";  // not made: a fresh account may lack it
    folder_ = data_.string() + "/kestrane/downloader/vrel/";
    entries_ = ReadPackageList(THISTLE_STUB_LIST);
    ASSERT_FALSE(entries_.empty());
  }
  ProgramRun Run() {
    return RunProgram(THISTLE_STUB, {"XDG_DATA_HOME=" + data_.string(),
                                     "HOME=" + Sandbox().string(), "PATH=/usr/bin:/bin"});
  }
  std::filesystem::path In(const std::string& name) const {
    return std::filesystem::path(folder_) / name;
  }
  bool Started() const { return std::filesystem::exists(In("started")); }

  void ExpectEveryFileUnpacked() {
    for (const PackageLine& entry : entries_) {
      if (entry.name.back() == '/') {
        EXPECT_TRUE(std::filesystem::is_directory(In(UnpackedName(entry.name)))) << entry.name;
        continue;
      }
      const auto file = In(UnpackedName(entry.name));
      EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(entry.source)) << entry.name;
      struct stat info {};
      ASSERT_EQ(::stat(file.c_str(), &info), 0) << entry.name;
      EXPECT_EQ(info.st_mode & 07777, entry.mode & 0777) << entry.name;
      EXPECT_EQ(info.st_mtime, kPackageTime) << entry.name;
    }
  }

  std::filesystem::path data_;
  std::string folder_;
  std::vector<PackageLine> entries_;
};

TEST_F(ThistleTest, FirstStartUnpacksEverythingAndStartsTheDownloader) {
  ProgramRun run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.rfind("dir:" + folder_ + "\nCLoader::Extract()\n", 0), 0u) << run.output;
  const std::string tail = "CLoader::Start()\nShellExecute:" + folder_ + "bramble\n";
  ASSERT_GE(run.output.size(), tail.size());
  EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << run.output;
  ExpectEveryFileUnpacked();

  ASSERT_TRUE(WaitFor([&] { return Started(); }, std::chrono::seconds(10)));
  EXPECT_EQ(ReadFileBytes(In("started")), std::filesystem::canonical(folder_).string() + "\n0\n")
      << "started in the unpack folder, without arguments";
}

TEST_F(ThistleTest, LaterStartsRestoreAndReplaceWhatChanged) {
  ASSERT_EQ(Run().exitCode, 0);
  ASSERT_TRUE(WaitFor([&] { return Started(); }, std::chrono::seconds(10)));
  std::filesystem::remove(In("started"));

  std::filesystem::remove(In("union.db"));  // removed by hand
  WriteFileBytes(In("install.ini"), "damaged");
  std::filesystem::permissions(In("install.ini"), std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);  // read-only old copy
  WriteFileBytes(In("logs/keep.log"), "the downloader's own file");

  ProgramRun run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find("DeleteFile"), std::string::npos) << run.output;
  ExpectEveryFileUnpacked();
  EXPECT_EQ(ReadFileBytes(In("logs/keep.log")), "the downloader's own file");
  EXPECT_TRUE(WaitFor([&] { return Started(); }, std::chrono::seconds(10)));
}

TEST_F(ThistleTest, NothingStartsWhenTheFilesCannotBeWritten) {
  // A plain file where the unpack folder belongs: no entry can be written, even as root.
  WriteFileBytes(std::filesystem::path(folder_.substr(0, folder_.size() - 1)), "in the way");
  ProgramRun run = Run();
  EXPECT_EQ(run.exitCode, 0);
  const std::string tail = "CLoader::Check()\nCheckFile(" + folder_ + "bramble)=";
  EXPECT_NE(run.output.find(tail), std::string::npos) << run.output;
  const std::string verdict = "zip file extract is not finished.";
  ASSERT_GE(run.output.size(), verdict.size());
  EXPECT_EQ(run.output.substr(run.output.size() - verdict.size()), verdict)
      << "no line end after it";
  EXPECT_EQ(run.output.find("CLoader::Start()"), std::string::npos);
}

TEST_F(ThistleTest, WhereTheUnpackFolderIs) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    int exitCode;
    std::string output;  // the whole output, or its start when it continues
  } cases[] = {
      {"neither XDG_DATA_HOME nor HOME",
       {"PATH=/usr/bin:/bin"},
       253,
       "Get Local Path Failed LastErrorID:2"},
      {"HOME only",
       {"HOME=" + Sandbox().string(), "PATH=/usr/bin:/bin"},
       0,
       "dir:" + Sandbox().string() + "/.local/share/kestrane/downloader/vrel/\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(THISTLE_STUB, c.environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    if (c.exitCode != 0) {
      EXPECT_EQ(run.output, c.output) << c.what;
    } else {
      EXPECT_EQ(run.output.rfind(c.output, 0), 0u) << c.what << ": " << run.output;
    }
  }
  const auto started = Sandbox() / ".local/share/kestrane/downloader/vrel/started";
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(started); }, std::chrono::seconds(10)));
}

// On a desktop that lacks GTK or WebKitGTK the downloader could not even load:
// thistle says so in one sentence and starts nothing.
TEST_F(ThistleTest, WithoutTheDesktopRuntimeItSaysSoAndStartsNothing) {
  struct Case {
    const char* hiddenPackage;  // nullptr: the whole desktop is there
    const char* named;
  } cases[] = {
      {nullptr, nullptr},
      {"libwebkit2gtk-4.1-0", "WebKitGTK 4.1"},
      {"libgtk-3-0", "GTK 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hiddenPackage ? c.hiddenPackage : "full desktop");
    testing_support::RemoveTree(data_);
    testing_support::DesktopOnlyOptions options;
    if (c.hiddenPackage) options.hiddenPackages.push_back(c.hiddenPackage);
    options.environment = {"XDG_DATA_HOME=" + data_.string(), "HOME=" + Sandbox().string()};
    const auto run = testing_support::RunDesktopOnly({THISTLE_STUB}, options);
    if (!c.hiddenPackage) {
      // The stand-in downloader is a script whose tools need more than the
      // desktop; that thistle handed it to the system is what counts here.
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_NE(run.output.find("ShellExecute:" + folder_ + "bramble\n"), std::string::npos)
          << run.output;
      EXPECT_TRUE(run.errors.empty()) << run.errors;
      continue;
    }
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.exitCode, 69) << run.errors;
    EXPECT_NE(run.errors.find(std::string("lacks ") + c.named), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.hiddenPackage), std::string::npos) << run.errors;
    // One sentence on one line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.substr(run.errors.size() - 2), ".\n") << run.errors;
    EXPECT_EQ(run.output.find("CLoader::Start()"), std::string::npos) << run.output;
    EXPECT_FALSE(Started());
  }
}

TEST_F(ThistleTest, HostileNamesStayInTheUnpackFolder) {
  ProgramRun run =
      RunProgram(THISTLE_HOSTILE, {"XDG_DATA_HOME=" + data_.string(), "PATH=/usr/bin:/bin"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* refused : {"../x", "a/../../x", "..\\..\\..\\y", "./../../../../z"}) {
    EXPECT_NE(run.output.find(std::string("SkipUnsafeName(") + refused + ")\n"), std::string::npos)
        << refused << "\n"
        << run.output;
  }
  EXPECT_TRUE(std::filesystem::exists(In("abs")));
  EXPECT_TRUE(std::filesystem::exists(In("back")));

  // Only the unpack folder and the folders leading to it hold anything.
  std::vector<std::string> strays;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Sandbox())) {
    const std::string path = entry.path().string() + (entry.is_directory() ? "/" : "");
    if (path.rfind(folder_, 0) != 0 && folder_.rfind(path, 0) != 0) strays.push_back(path);
  }
  EXPECT_EQ(strays, std::vector<std::string>{});
  EXPECT_TRUE(WaitFor([&] { return Started(); }, std::chrono::seconds(10)));
}

}  // namespace
