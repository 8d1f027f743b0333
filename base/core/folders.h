// The running executable's folder and creation of every missing folder on a path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Longest path the fixed-size operations accept, in characters, terminator included.
inline constexpr std::size_t kMaxPath = 260;

// Writes the executable's folder (no trailing separator) into out, which holds
// capacity characters. False when out is null, the executable's path cannot be
// read or the folder does not fit with its terminator.
bool GetModuleFolder(wchar_t* out, std::size_t capacity);

// The executable's folder as a path (empty when it cannot be read).
std::filesystem::path ModuleFolder();

// True when this user may create files in folder.
bool CanWriteTo(const std::filesystem::path& folder);

// Creates every missing folder along path (slashes and backslashes both separate).
// An absolute path stays absolute. Failures to create are ignored; a path of
// kMaxPath characters or more is refused and false returned, nothing created.
bool CreateFolderPath(std::wstring_view path);
