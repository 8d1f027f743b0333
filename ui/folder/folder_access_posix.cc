#include <unistd.h>

#include "ui/folder/folder_access.h"

namespace folder {

bool MayCreateIn(const std::filesystem::path& folder) {
  // Entering the folder is needed as much as writing into it.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace folder
