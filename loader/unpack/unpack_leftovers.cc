#include "loader/unpack/unpack_leftovers.h"

#include <string>
#include <system_error>

#include "base/core/utf8_path.h"

int RemoveUnpackLeftovers(const std::filesystem::path& folder, std::FILE* out) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
       entry.increment(ec)) {
    if (PathToUtf8(entry->path().filename()).rfind(kUnpackingPrefix, 0) != 0) continue;
    // Only the files an unpack makes; a link or folder of that name is not one.
    std::error_code kind;
    if (!entry->is_regular_file(kind) || entry->is_symlink(kind)) continue;
    std::error_code gone;
    if (std::filesystem::remove(entry->path(), gone)) {
      ++removed;
      std::fprintf(out, "RemoveLeftover(%s)\n", PathToUtf8(entry->path()).c_str());
    }
  }
  return removed;
}
