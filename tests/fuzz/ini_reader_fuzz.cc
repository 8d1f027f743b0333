// The INI reader on arbitrary files (install.ini and union.db come with the
// package, dl.ini is the player's): reading must hold for any bytes, and a
// value written into such a file must read back as written while the rest of
// the file stays.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/system/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("ini-fuzz-" + std::to_string(static_cast<long>(::getpid())) + ".ini");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)GetPrivateProfileString("DOWNLOAD", "PATH", "", file);
  (void)GetPrivateProfileString("INSTALL", "DESKTOP", "", file);
  (void)GetPrivateProfileString("UNION", "APPID", "", file);
  const std::string value = "/home/player/游戏";
  if (WritePrivateProfileString("DOWNLOAD", "PATH", value, file) &&
      GetPrivateProfileString("DOWNLOAD", "PATH", "", file) != value)
    std::abort();
  return 0;
}
