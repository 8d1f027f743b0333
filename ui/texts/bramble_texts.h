// What bramble says to the player: the main window, its dialogs, its message
// boxes and the status line. The words are the product's own and stay exactly
// as they are (the Chinese included); formats keep their printf fields.
#pragma once

namespace texts {

// Main window.
inline constexpr wchar_t kTorrentLoadFailed[] = L"加载种子文件失败";
// Caption of the box about an unreadable torrent (see InitWindow).
inline constexpr wchar_t kTorrentLoadFailedCaption[] = L"DEBUG";
inline constexpr wchar_t kContinueDownload[] = L"继续下载";
inline constexpr wchar_t kResumeDownload[] = L"恢复下载";
inline constexpr wchar_t kPauseDownload[] = L"暂停下载";
// Torrent name, total size.
inline constexpr wchar_t kPreparingFormat[] = L"正在准备下载：%ls ,\t容量： %ls";
inline constexpr wchar_t kDownloaderCaption[] = L"游戏下载器";
inline constexpr wchar_t kDownloadErrorPrefix[] = L"下载出错：";
// After an error the loop goes on: once the folder is usable again, the
// continue button takes the download up where it stopped.
inline constexpr wchar_t kTorrentErrorAdvice[] =
    L"\n\n请检查下载目录是否存在、能否写入，然后点击继续按钮接着下载。";
// A refused start leaves the start page in place: the start button tries again.
inline constexpr wchar_t kStartRefusedAdvice[] =
    L"\n\n请检查下载目录是否存在、能否写入，然后再次点击开始安装。";
// The desktop launcher's comment.
inline constexpr wchar_t kLauncherComment[] = L"启动游戏";

// Status line: the engine's state names, then the line itself.
inline constexpr wchar_t kStateChecking[] = L"验证内容";
inline constexpr wchar_t kStateMetadata[] = L"下载种子";
inline constexpr wchar_t kStateDownloading[] = L"正在下载";
inline constexpr wchar_t kStateFinished[] = L"完成下载";
inline constexpr wchar_t kStateSeeding[] = L"种子模式";
inline constexpr wchar_t kStateAllocating[] = L"分配空间";
inline constexpr wchar_t kStateCheckingResume[] = L"检测恢复";
inline constexpr wchar_t kStateUnknown[] = L"<>";
inline constexpr wchar_t kRemainingUnknown[] = L"n/a";
inline constexpr wchar_t kRemainingCalculating[] = L"正在计算";
// Room still needed.
inline constexpr wchar_t kDiskFullFormat[] =
    L"磁盘空间不足，下载已暂停，还需 %lsB 空间；腾出空间后将自动继续";
// State, rate, time left, seeds, peers, connections.
inline constexpr wchar_t kStatusFormat[] = L"%ls %lsB/s ,剩余:%ls ,种子:%d ,用户:%d ,连接:%d";
// Percentage, bytes done, bytes in all.
inline constexpr wchar_t kProgressFormat[] = L"%.2f%% (%lsB/%lsB)";

// Dialogs.
inline constexpr char kSettingTitle[] = "设置";
inline constexpr char kConfirmTitle[] = "CONFIRM";
inline constexpr wchar_t kNoProxyItem[] = L"不使用代理服务器";

// The download folder.
inline constexpr wchar_t kFolderDialogTitle[] = L"请选择要存储的目录";
inline constexpr wchar_t kWarningCaption[] = L"警告";
inline constexpr wchar_t kNoSpaceText[] = L"您所选择的磁盘空间不足.";
// A folder we could not create the download in would only fail later, in the
// engine, with the window already on the progress page.
inline constexpr wchar_t kNotWritableText[] = L"您所选择的目录无法写入.";
inline constexpr wchar_t kFolderChangedQuestion[] =
    L"您的下载位置发生了变化，如果继续进行下载的话，已经下载的内容将会被全删除.\n\n您是否要继续?";
inline constexpr char kCancelButton[] = "取消";
inline constexpr char kOkButton[] = "确定";
// Name of the folder proposed on the drive with room.
inline constexpr wchar_t kDefaultFolderName[] = L"GameDownload";

}  // namespace texts
