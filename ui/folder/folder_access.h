// Whether this user may put the download into an existing folder.
#pragma once

#include <filesystem>

namespace folder {

// True when this user may create files and folders in folder, which exists.
bool MayCreateIn(const std::filesystem::path& folder);

}  // namespace folder
