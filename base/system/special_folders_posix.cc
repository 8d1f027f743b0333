#include <cstdlib>
#include <fstream>
#include <string>

#include "base/system/special_folders.h"

namespace {

std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

// XDG_DESKTOP_DIR="$HOME/Schreibtisch" as written by xdg-user-dirs-update.
std::optional<std::filesystem::path> DesktopFromUserDirs(const std::filesystem::path& home) {
  std::filesystem::path config = FromEnvironment("XDG_CONFIG_HOME").value_or(home / ".config");
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "XDG_DESKTOP_DIR=";
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(at + prefix.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0)
      return home / std::filesystem::path(value.substr(5)).relative_path();
    if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> LocalAppDataFolder() {
  if (auto data = FromEnvironment("XDG_DATA_HOME"); data && data->is_absolute()) return data;
  if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share";
  return std::nullopt;
}

std::optional<std::filesystem::path> DesktopFolder() {
  auto home = FromEnvironment("HOME");
  if (!home) return std::nullopt;
  if (auto desktop = DesktopFromUserDirs(*home)) return desktop;
  return *home / "Desktop";
}
