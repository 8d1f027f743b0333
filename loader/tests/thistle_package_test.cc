// The real thistle with the package the build made: every listed file unpacks
// as it was packed, and the real downloader starts from the unpack folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "package_list.h"
#include "run_program.h"
#include "sandbox.h"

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
    if (!ec && exe == program) found.push_back(static_cast<pid_t>(std::stol(name)));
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
  EXPECT_NE(run.output.find("ShellExecute:" + folder + "/bramble\n"), std::string::npos)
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

}  // namespace
