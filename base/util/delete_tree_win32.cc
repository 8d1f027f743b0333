#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/core/long_path_win32.h"
#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/util/delete_tree.h"

namespace {

// The name every call takes: the long form (a download tree easily goes
// deeper than 260 characters), without a trailing separator: the names below it
// are joined on with one.
std::wstring LongPathOf(const std::filesystem::path& folder) {
  std::wstring path = folder.native();
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return LongWin32Path(std::filesystem::path(path));
}

void Report(const char* format, auto... args) {
  std::printf(format, args...);
  std::fflush(stdout);
}

bool IsLink(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

struct Entry {
  std::wstring name;
  DWORD attributes;
};

// Deletes the folder at path (its long form) with everything in it; shown is
// the path as the caller gave it, for the diagnostics.
void DeleteTreeAt(const std::wstring& path, const std::string& shown) {
  WIN32_FIND_DATAW found{};
  const HANDLE listing = ::FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return;
  // Take the names first: deleting while listing may skip entries.
  std::vector<Entry> entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({found.cFileName, found.dwFileAttributes});
  } while (::FindNextFileW(listing, &found));
  if (!::FindClose(listing)) Report("FindClose:%d\n", static_cast<int>(::GetLastError()));

  for (const Entry& entry : entries) {
    const std::wstring child = path + L"\\" + entry.name;
    const bool folder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && !IsLink(entry.attributes)) {
      // One name per folder deleted; the deletions beside it cost far more.
      DeleteTreeAt(child, shown + "\\" +  // NOLINT(performance-inefficient-string-concatenation)
                              WideToUtf8(entry.name));
      continue;
    }
    // Read-only entries go too. A link to a folder is removed as a folder
    // entry, which leaves what it points to alone. Failures are reported by
    // the folder that stays.
    ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (folder) {
      ::RemoveDirectoryW(child.c_str());
    } else {
      ::DeleteFileW(child.c_str());
    }
  }

  // A read-only folder refuses to go.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
  if (!::RemoveDirectoryW(path.c_str())) {
    Report("RemoveDirectory(%s):%d\n", shown.c_str(), static_cast<int>(::GetLastError()));
  }
}

}  // namespace

void DeleteFolderTree(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  const std::wstring path = LongPathOf(folder);
  // A link given as the folder is left alone, as is anything but a folder.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      IsLink(attributes)) {
    return;
  }
  std::string shown = PathToUtf8(folder);
  while (shown.size() > 3 && (shown.back() == '\\' || shown.back() == '/')) shown.pop_back();
  DeleteTreeAt(path, shown);
}
