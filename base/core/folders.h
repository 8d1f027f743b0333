// The running executable's folder and creation of every missing folder on a path.
#pragma once

#include <filesystem>
#include <string_view>

// The executable's folder (empty when it cannot be read).
std::filesystem::path GetModuleFolder();

// True when this user may create files in folder.
bool CanWriteTo(const std::filesystem::path& folder);

// Creates every missing folder along path, UTF-8 text in which slashes and
// backslashes both separate. An absolute path stays absolute. A folder that
// cannot be made is passed over; true when the whole path is a folder at the end.
bool CreateFolderPath(std::string_view path);
