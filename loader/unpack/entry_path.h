// Where an entry of the package lands: always below the unpack folder, whatever
// its stored name says.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The path of a stored name relative to the unpack folder. Slashes and
// backslashes both separate (archives made on Windows use either), so a leading
// one never makes the name absolute; empty and "." components drop out. Nothing
// when a ".." component appears, a component names a drive (on Windows), or no
// component is left: such a name could leave the folder.
std::optional<std::filesystem::path> EntryRelativePath(std::string_view storedName);

// True when every folder on the way from folder to folder/relative (the last
// component excluded) is a real folder, not a symbolic link that could lead a
// write out of folder. Missing folders count as safe: nothing passes through them.
bool ParentsStayInside(const std::filesystem::path& folder, const std::filesystem::path& relative);

// Makes the missing folders from folder down to folder/relative (inclusive),
// refusing to pass through symbolic links. 0 or the system error.
int MakeFoldersInside(const std::filesystem::path& folder, const std::filesystem::path& relative);
