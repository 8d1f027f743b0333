// Runs a test under a locale that writes "1,5" for one and a half (ru_RU.UTF-8):
// a player's desktop may well be set so, and every number the program shows,
// logs or reports must still carry a point. The locale is made with localedef
// into a folder of the test's own when the machine has not installed it; the
// previous locale comes back at the end of the scope.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    previous_ = current != nullptr ? current : "C";
    active_ = SelectInstalled() || (Generate() && Select());
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False when the locale could neither be found nor made (the caller skips).
  bool Active() const { return active_; }

 private:
  static constexpr char kName[] = "ru_RU.UTF-8";

  // The C library's own name for it, and the Windows runtime's.
  static bool SelectInstalled() {
    for (const char* name : {kName, "Russian_Russia.1251", "ru-RU"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
        return true;
      }
    }
    return false;
  }

  static std::filesystem::path Folder() {
    const char* user = std::getenv("USER");
    return std::filesystem::temp_directory_path() /
           ("bramble-locales-" + std::string(user != nullptr ? user : "user"));
  }

  static bool Generate() {
    const std::filesystem::path target = Folder() / kName;
    std::error_code ec;
    if (std::filesystem::exists(target / "LC_NUMERIC", ec)) return true;
    std::filesystem::create_directories(Folder(), ec);
    const std::string command = "localedef -i ru_RU -f UTF-8 '" + target.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 || std::filesystem::exists(target / "LC_NUMERIC", ec);
  }

  static bool Select() {
    // putenv keeps the string itself: it must outlive the process's use of it.
    static std::string setting;
    setting = "LOCPATH=" + Folder().string();
    putenv(setting.data());
    const bool selected = std::setlocale(LC_ALL, kName) != nullptr;
    return selected && std::localeconv()->decimal_point[0] == ',';
  }

  std::string previous_;
  bool active_ = false;
};

}  // namespace testing_support
