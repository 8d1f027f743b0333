#include <fstream>
#include <string>
#include <system_error>

#include "ui/main/execute_bits.h"

namespace fs = std::filesystem;

namespace {

// A link in the game folder may point anywhere; only the file itself counts.
bool IsPlainFile(const fs::path& file, fs::file_status* status) {
  std::error_code ec;
  *status = fs::symlink_status(file, ec);
  return !ec && fs::is_regular_file(*status);
}

}  // namespace

bool IsProgramOfThisPlatform(const fs::path& file) {
  fs::file_status status;
  if (!IsPlainFile(file, &status)) return false;
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  const std::string start(head, static_cast<std::size_t>(in.gcount()));
  return start.rfind("\177ELF", 0) == 0 || start.rfind("#!", 0) == 0;
}

bool GrantExecuteWhereReadable(const fs::path& file) {
  fs::file_status status;
  if (!IsPlainFile(file, &status)) return false;
  const fs::perms have = status.permissions();
  fs::perms add = fs::perms::none;
  if ((have & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
  if ((have & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
  if ((have & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
  std::error_code ec;
  fs::permissions(file, add, fs::perm_options::add, ec);
  return !ec;
}
