// Removing a download folder with everything in it.
#pragma once

#include <filesystem>

// Deletes folder and its whole content, read-only entries included, at any
// depth and path length. Symbolic links are removed as links: what they point
// to is never touched. Entries that cannot be deleted are left in place; when
// the listing of a folder cannot be closed "FindClose:%d\n", and when a folder
// cannot be removed "RemoveDirectory(%s):%d\n" (path, errno; on Windows the
// system's error code), goes to standard output. A folder that cannot be
// listed (missing, a link, unreadable) is left alone.
void DeleteFolderTree(const std::filesystem::path& folder);
