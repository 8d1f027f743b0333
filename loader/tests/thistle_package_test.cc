// The real thistle with the package the build made: every listed file unpacks
// as it was packed, and the real downloader starts from the unpack folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "loader/tests/package_list.h"
#include "loader/tests/run_program.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WaitFor;

namespace {

// Processes whose program is the given file.
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
    // A program whose file was replaced since it started still counts.
    if (!ec && (exe == program || exe.string() == program.string() + " (deleted)"))
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Ends the processes of program that this test's run started.
void StopAll(const std::filesystem::path& program) {
  if (WaitFor([&] { return ProcessesRunning(program).empty(); }, std::chrono::seconds(15))) return;
  for (pid_t pid : ProcessesRunning(program)) ::kill(pid, SIGKILL);
  WaitFor([&] { return ProcessesRunning(program).empty(); }, std::chrono::seconds(5));
}

class ThistlePackageTest : public testing_support::SandboxTest {};

bool IsElfFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic, 4) == "\177ELF";
}

// The RPATH and RUNPATH entries of an ELF file, as readelf shows them.
std::vector<std::string> RunPaths(const std::string& file) {
  std::vector<std::string> paths;
  FILE* pipe = ::popen(("readelf -d '" + file + "'").c_str(), "r");
  if (!pipe) return {"(readelf did not run)"};
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    const std::string text = line;
    if (text.find("(RPATH)") == std::string::npos && text.find("(RUNPATH)") == std::string::npos)
      continue;
    const auto open = text.find('[');
    const auto close = text.rfind(']');
    std::stringstream list(text.substr(open + 1, close - open - 1));
    std::string path;
    while (std::getline(list, path, ':')) paths.push_back(path);
  }
  ::pclose(pipe);
  return paths;
}

// On a player's machine only the folder the package unpacks into exists: a
// run path naming a folder of the build machine would look for libraries there.
TEST_F(ThistlePackageTest, ShippedProgramsLookForLibrariesOnlyBesideThemselves) {
  const auto entries = ReadPackageList(THISTLE_REAL_LIST);
  ASSERT_FALSE(entries.empty());
  std::vector<std::string> files = {THISTLE_REAL};
  for (const PackageLine& entry : entries) files.push_back(entry.source);
  for (const std::string& file : files) {
    if (!IsElfFile(file)) continue;
    for (const std::string& path : RunPaths(file)) EXPECT_EQ(path, "$ORIGIN") << file;
  }
}

TEST_F(ThistlePackageTest, RealPackageUnpacksAndItsDownloaderStarts) {
  const auto entries = ReadPackageList(THISTLE_REAL_LIST);
  ASSERT_FALSE(entries.empty());
  const std::string folder = (Sandbox() / "data").string() + "/kestrane/downloader/vrel/";
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (Sandbox() / "data").string(),
                                          "HOME=" + Sandbox().string(), "PATH=/usr/bin:/bin"};
  for (const char* passed : {"DISPLAY", "XDG_RUNTIME_DIR", "LANG"}) {
    if (const char* value = std::getenv(passed))
      environment.push_back(std::string(passed) + "=" + value);
  }
  ProgramRun run = RunProgram(THISTLE_REAL, environment);
  EXPECT_EQ(run.exitCode, 0) << run.output;

  bool hasDownloader = false;
  for (const PackageLine& entry : entries) {
    const std::string file = folder + UnpackedName(entry.name);
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(entry.source)) << entry.name;
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << entry.name;
    EXPECT_EQ(info.st_mode & 0777, entry.mode & 0777) << entry.name;
    hasDownloader = hasDownloader || entry.name == "/bramble";
  }
  if (!hasDownloader) {
    EXPECT_NE(run.output.find("CLoader::Start()\n"), std::string::npos) << run.output;
    GTEST_SKIP() << "the build made no bramble yet; the package was checked without it";
  }
  EXPECT_NE(run.output.find("ShellExecute:" + folder + "bramble\n"), std::string::npos)
      << run.output;

  // The downloader runs until asked to close; it shows it started by running
  // from the unpack folder (or, if it ended already, by its log folder).
  const std::filesystem::path program = std::filesystem::path(folder) / "bramble";
  std::vector<pid_t> running;
  EXPECT_TRUE(WaitFor(
      [&] {
        running = ProcessesRunning(program);
        return !running.empty() || std::filesystem::exists(std::filesystem::path(folder) / "logs");
      },
      std::chrono::seconds(20)));
  // A close request first, as at logout; then make sure it is gone, together
  // with a crash sender it may have started.
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  StopAll(program);
  StopAll(std::filesystem::path(folder) / "crash-sender");
}

// A second double-click while the downloader runs: the package is unpacked
// again over the running program's files, and the second downloader hands
// over to the first and ends, leaving one downloader running.
TEST_F(ThistlePackageTest, StartingTwiceLeavesOneDownloaderRunning) {
  const auto entries = ReadPackageList(THISTLE_REAL_LIST);
  bool hasDownloader = false;
  for (const PackageLine& entry : entries) hasDownloader |= entry.name == "/bramble";
  if (!hasDownloader || !std::getenv("DISPLAY")) GTEST_SKIP() << "needs bramble and a display";
  const std::string folder = (Sandbox() / "data").string() + "/kestrane/downloader/vrel/";
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (Sandbox() / "data").string(),
                                          "HOME=" + Sandbox().string(), "PATH=/usr/bin:/bin",
                                          "NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory"};
  for (const char* passed : {"DISPLAY", "XDG_RUNTIME_DIR", "LANG"}) {
    if (const char* value = std::getenv(passed))
      environment.push_back(std::string(passed) + "=" + value);
  }
  const std::filesystem::path program = std::filesystem::path(folder) / "bramble";

  auto log = [&] {
    std::string text;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder + "logs", ec), end; !ec && it != end;
         it.increment(ec))
      text += ReadFileBytes(it->path());
    return text;
  };

  ProgramRun first = RunProgram(THISTLE_REAL, environment);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::vector<pid_t> running;
  ASSERT_TRUE(WaitFor([&] { return (running = ProcessesRunning(program)).size() == 1; },
                      std::chrono::seconds(20)));
  // The first has written its start banner, so it holds its lock, before the
  // second comes.
  ASSERT_TRUE(WaitFor([&] { return log().find("Program Start") != std::string::npos; },
                      std::chrono::seconds(30)));

  ProgramRun second = RunProgram(THISTLE_REAL, environment);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("ShellExecute:"), std::string::npos) << second.output;
  // The running program's file is replaced whole, not refused.
  EXPECT_NE(second.output.find("UnZipItem(/bramble)=" + std::string(sizeof(void*) * 2, '0')),
            std::string::npos)
      << second.output;
  // The second downloader reaches the first, then ends; the first goes on.
  EXPECT_TRUE(
      WaitFor([&] { return log().find("Another start asked for the window") != std::string::npos; },
              std::chrono::seconds(30)))
      << log();
  EXPECT_TRUE(
      WaitFor([&] { return ProcessesRunning(program) == running; }, std::chrono::seconds(30)));

  for (pid_t pid : running) ::kill(pid, SIGTERM);
  StopAll(program);
  StopAll(std::filesystem::path(folder) / "crash-sender");
}

}  // namespace
