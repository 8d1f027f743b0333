// The desktop around the main window's GUI test: where the game's launcher
// lands and what makes the game's launcher runnable, as each platform has it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace window_test {

// The desktop the window places the launcher on for the time of one test:
// below sandbox where the platform takes it from the environment (emptied
// and given back afterwards), else the user's own (the test removes what it
// placed there).
class TestDesktop {
 public:
  explicit TestDesktop(const std::filesystem::path& sandbox);
  ~TestDesktop();
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // The file the window writes for the launcher install.ini names (game.lnk).
  std::filesystem::path LauncherFor(const std::string& installIniName) const;

 private:
  struct Saved;
  std::filesystem::path folder_;
  std::unique_ptr<Saved> saved_;
};

// Makes file look as a torrent leaves it (no execute permission anywhere).
void MakePlainFile(const std::filesystem::path& file);
// Whether file may be run as the finished download needs it: where programs
// carry execute bits, owner, group and others have them; elsewhere always.
bool IsRunnableLauncher(const std::filesystem::path& file);
// Whether file is still a plain file (no execute bit added where there are such).
bool IsPlainFile(const std::filesystem::path& file);

}  // namespace window_test
