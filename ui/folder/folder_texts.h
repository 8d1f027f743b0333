// What the user reads about the download folder.
#pragma once

namespace folder {

inline constexpr wchar_t kFolderDialogTitle[] = L"请选择要存储的目录";
inline constexpr wchar_t kWarningCaption[] = L"警告";
inline constexpr wchar_t kNoSpaceText[] = L"您所选择的磁盘空间不足.";
// A folder we could not create the download in would only fail later, in the
// engine, with the window already on the progress page.
inline constexpr wchar_t kNotWritableText[] = L"您所选择的目录无法写入.";
inline constexpr wchar_t kQuestionCaption[] = L"游戏下载器";
inline constexpr wchar_t kFolderChangedQuestion[] =
    L"您的下载位置发生了变化，如果继续进行下载的话，已经下载的内容将会被全删除.\n\n您是否要继续?";

// Name of the folder proposed on the drive with room.
inline constexpr wchar_t kDefaultFolderName[] = L"GameDownload";

// dl.ini: the folder of the last start.
inline constexpr wchar_t kSettingsSection[] = L"DOWNLOAD";
inline constexpr wchar_t kSettingsPathKey[] = L"PATH";

}  // namespace folder
