// What a shell command prints, for fixtures that ask the desktop's own tools
// (xdotool, busctl, dbus-send) rather than speak their protocols.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace testing_support {

// Standard output of `command` run by /bin/sh; nothing when it cannot start or
// ends with anything but success.
inline std::optional<std::string> CommandOutput(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

}  // namespace testing_support
