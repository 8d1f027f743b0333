// Small decisions about download folders that need no window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace folder {

// Room a download needs: the torrent's size with a fifth on top, rounded up
// to whole bytes.
std::uint64_t RequiredSpace(std::int64_t totalSize);

// The proposed folder on a drive; an empty drive (none had room) gives
// "/GameDownload", which the space check then refuses.
std::string DefaultFolderOn(std::string_view drive);

// Folder text as a file-system path and back.
std::filesystem::path ToPath(std::string_view folder);
std::string ToText(const std::filesystem::path& path);

// Where the folder dialog opens for start: its nearest existing folder when
// start is absolute, else the desktop folder when it exists, else home.
std::filesystem::path DialogStartFolder(std::string_view start,
                                        const std::optional<std::filesystem::path>& desktop,
                                        const std::filesystem::path& home);

// Whether this user could create the download in folder: it is absolute and
// its nearest existing folder is a folder the user may write into and enter.
bool IsWritableFolder(std::string_view folder);

// A folder whose name holds a line break, or begins or ends with a blank
// (space, tab, ideographic space), cannot be kept in dl.ini: it would read back
// as another folder, whose content a later move would delete.
bool FitsSettingsFile(std::string_view folder);

// The old download to remove when the user moves to another folder: the
// torrent's own folder inside the saved folder, and never anything else. No
// answer when the saved folder is not absolute or the name is not a plain
// single folder name (empty, "." or "..", or holding a separator).
std::optional<std::filesystem::path> OldDownloadFolder(std::string_view savedFolder,
                                                       std::string_view torrentName);

}  // namespace folder
