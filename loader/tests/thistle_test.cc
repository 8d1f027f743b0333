// The test build of thistle, whose package holds a stand-in downloader that
// records its working folder and arguments: the whole program as a user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "loader/tests/package_list.h"
#include "loader/tests/run_program.h"
#include "tests/support/runtime/desktop_only.h"
#include "tests/support/sandbox.h"
#include "tests/support/small_disk.h"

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
  // Puts the per-user data folder (and so the unpack folder) below data.
  void UseDataFolder(const std::filesystem::path& data) {
    data_ = data;
    folder_ = data_.string() + "/kestrane/downloader/vrel/";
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
  EXPECT_EQ(run.exitCode, 73);
  EXPECT_EQ(run.errors, "The game downloader cannot start: its files could not be written to " +
                            folder_ +
                            ". Check that this folder can be written to and run this program "
                            "again.\n");
  const std::string tail = "CLoader::Check()\nCheckFile(" + folder_ + "bramble)=";
  EXPECT_NE(run.output.find(tail), std::string::npos) << run.output;
  const std::string verdict = "zip file extract is not finished.";
  ASSERT_GE(run.output.size(), verdict.size());
  EXPECT_EQ(run.output.substr(run.output.size() - verdict.size()), verdict)
      << "no line end after it";
  EXPECT_EQ(run.output.find("CLoader::Start()"), std::string::npos);
}

// Fills the file system holding folder to the last byte.
void FillDisk(const std::filesystem::path& folder) {
  struct statvfs room {};
  if (::statvfs(folder.c_str(), &room) != 0) return;
  WriteFileBytes(folder / "filler", std::string(std::size_t(room.f_bavail) * room.f_frsize, 'f'));
}

// What a check in the small disk's child found wrong; printed there, since
// the child's own test failures would not reach the test.
struct ChildChecks {
  std::vector<std::string> problems;
  void Expect(bool holds, const std::string& what) {
    if (!holds) problems.push_back(what);
  }
  bool Passed() const {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return problems.empty();
  }
};

// A home with no byte left: no file of the package can be rewritten. A copy
// that is exactly the package's is started anyway, with a word on why it was
// not refreshed; anything less is not started, and thistle says why and
// fails.
TEST_F(ThistleTest, OnAFullHomeOnlyACompleteCopyInPlaceIsStarted) {
  if (!testing_support::CanMountSmallDisk()) GTEST_SKIP() << "needs root for a private tmpfs";
  const std::string fullText = "There is not enough free space in ";
  const std::string failedText = "The game downloader cannot start: there is not enough free space";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;  // of the union.db in place
    bool starts;
  } cases[] = {
      {"a complete copy", [](const std::filesystem::path&) {}, true},
      {"one file changed, its size kept",
       [](const std::filesystem::path& file) {
         std::string bytes = ReadFileBytes(file);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
         WriteFileBytes(file, bytes);
       },
       false},
      {"one file missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto disk = Sandbox() / "home";
    UseDataFolder(disk / "data");
    const bool passed = testing_support::RunOnSmallDisk(disk, 1024 * 1024, [&] {
      ChildChecks checks;
      ProgramRun first = Run();
      checks.Expect(first.exitCode == 0 && first.errors.empty(),
                    "first start: " + first.output + first.errors);
      checks.Expect(WaitFor([&] { return Started(); }, std::chrono::seconds(10)), "first started");
      std::filesystem::remove(In("started"));
      c.damage(In("union.db"));
      FillDisk(disk);

      ProgramRun second = Run();
      const std::string started = "CLoader::Start()\nShellExecute:" + folder_ + "/bramble\n";
      const bool didStart = second.output.find(started) != std::string::npos;
      checks.Expect(didStart == c.starts, std::string(c.what) + ": started " +
                                              std::to_string(didStart) + "\n" + second.output);
      checks.Expect(second.exitCode == (c.starts ? 0 : 73),
                    std::string(c.what) + ": exit code " + std::to_string(second.exitCode));
      const std::string& sentence = c.starts ? fullText : failedText;
      checks.Expect(second.errors.rfind(sentence, 0) == 0 &&
                        second.errors.find(folder_) != std::string::npos &&
                        std::count(second.errors.begin(), second.errors.end(), '\n') == 1,
                    std::string(c.what) + ": said \"" + second.errors + "\"");
      // Nothing of the failed rewrites is left behind.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
        checks.Expect(entry.path().filename().string().rfind(".unpacking-", 0) != 0,
                      "left behind: " + entry.path().string());
      return checks.Passed();
    });
    EXPECT_TRUE(passed) << "see the child's lines above";
  }
}

// A killed thistle leaves its temporary files; the next start removes them,
// but not while another thistle (holding the folder's run lock) may still be
// writing its own.
TEST_F(ThistleTest, LeftoversOfKilledUnpacksGoAtTheNextStartUnlessAnotherIsUnpacking) {
  ASSERT_EQ(Run().exitCode, 0);
  ASSERT_TRUE(WaitFor([&] { return Started(); }, std::chrono::seconds(10)));
  struct Case {
    const char* what;
    bool anotherRunning;
  } cases[] = {{"alone", false}, {"another thistle unpacking", true}};
  const std::vector<std::string> leftovers = {".unpacking-Ab12Cd", "docs/.unpacking-x9Y8z7"};
  // Not an unpack's: a folder of that name, a file where no package file goes,
  // a name that only ends so.
  const std::vector<std::string> others = {".unpacking-dir/inner", "logs/.unpacking-notmine",
                                           "keep.unpacking-"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : leftovers) WriteFileBytes(In(name), std::string(4096, 'x'));
    for (const auto& name : others) WriteFileBytes(In(name), "keep");
    int lock = -1;
    if (c.anotherRunning) {
      lock = ::open((folder_ + ".thistle.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(lock, 0);
      ASSERT_EQ(::flock(lock, LOCK_SH), 0);
    }
    ProgramRun run = Run();
    if (lock >= 0) ::close(lock);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    for (const auto& name : leftovers)
      EXPECT_EQ(std::filesystem::exists(In(name)), c.anotherRunning) << name << "\n" << run.output;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(In(name))) << name;
  }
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
    const char* package;  // the package the sentence names, if any
  } cases[] = {
      {nullptr, nullptr, nullptr},
      {"libwebkit2gtk-4.1-0", "WebKitGTK 4.1", "libwebkit2gtk-4.1-0"},
      {"libgtk-3-0", "GTK 3", "libgtk-3-0"},
      // What a shipped program needs beyond the toolkit: libcrypto (libssl3),
      // which WebKitGTK loads without; libsoup, which it cannot.
      {"libssl3", "a working libcrypto.so.3, which crypto_user", nullptr},
      {"libsoup-3.0-0", "WebKitGTK 4.1", "libwebkit2gtk-4.1-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hiddenPackage ? c.hiddenPackage : "full desktop");
    testing_support::RemoveTree(data_);
    testing_support::DesktopOnlyOptions options;
    if (c.hiddenPackage) options.hiddenPackages.push_back(c.hiddenPackage);
    // No display: the sentence's window is another test's (the real package's).
    options.environment = {"XDG_DATA_HOME=" + data_.string(), "HOME=" + Sandbox().string(),
                           "DISPLAY=", "WAYLAND_DISPLAY="};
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
    if (c.package) {
      EXPECT_NE(run.errors.find(c.package), std::string::npos) << run.errors;
    }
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
