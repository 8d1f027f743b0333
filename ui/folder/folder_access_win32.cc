#include "base/core/folders.h"
#include "ui/folder/folder_access.h"

namespace folder {

bool MayCreateIn(const std::filesystem::path& folder) {
  // Only trying answers for the folder's access list.
  return CanWriteTo(folder);
}

}  // namespace folder
