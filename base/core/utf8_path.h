// Paths from and to UTF-8 text. A path built straight from a narrow string
// takes the system's narrow encoding, which on some systems is a legacy code
// page rather than UTF-8; these two say which encoding the text is in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathFromUtf8(std::string_view text);
std::string PathToUtf8(const std::filesystem::path& path);
