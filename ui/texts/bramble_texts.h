// What bramble says to the player: the main window, its dialogs, its message
// boxes and the status line. The words are the product's own and stay exactly
// as they are (the Chinese included); formats keep their printf fields.
#pragma once

namespace texts {

// Main window.
inline constexpr char kTorrentLoadFailed[] = "加载种子文件失败";
// Caption of the box about an unreadable torrent (see InitWindow).
inline constexpr char kTorrentLoadFailedCaption[] = "DEBUG";
// The line the start page keeps after that box: the prefix, then why.
inline constexpr char kTorrentUnreadablePrefix[] = "种子文件无法读取：";
inline constexpr char kTorrentMissing[] = "找不到文件 ";
inline constexpr char kTorrentNotAFile[] = "它不是一个文件";
inline constexpr char kTorrentNotOpened[] = "没有权限打开它";
inline constexpr char kTorrentEmpty[] = "文件是空的";
inline constexpr char kTorrentDamaged[] = "文件已损坏，不是完整的种子文件";
inline constexpr char kContinueDownload[] = "继续下载";
inline constexpr char kResumeDownload[] = "恢复下载";
inline constexpr char kPauseDownload[] = "暂停下载";
// Torrent name, total size.
inline constexpr char kPreparingFormat[] = "正在准备下载：%s ,\t容量： %s";
inline constexpr char kDownloaderCaption[] = "游戏下载器";
inline constexpr char kDownloadErrorPrefix[] = "下载出错：";
// After an error the loop goes on: once the folder is usable again, the
// continue button takes the download up where it stopped.
inline constexpr char kTorrentErrorAdvice[] =
    "\n\n请检查下载目录是否存在、能否写入，然后点击继续按钮接着下载。";
// A refused start leaves the start page in place: the start button tries again.
inline constexpr char kStartRefusedAdvice[] =
    "\n\n请检查下载目录是否存在、能否写入，然后再次点击开始安装。";
// The desktop launcher's comment.
inline constexpr char kLauncherComment[] = "启动游戏";

// Status line: the engine's state names, then the line itself.
inline constexpr char kStateChecking[] = "验证内容";
inline constexpr char kStateMetadata[] = "下载种子";
inline constexpr char kStateDownloading[] = "正在下载";
inline constexpr char kStateFinished[] = "完成下载";
inline constexpr char kStateSeeding[] = "种子模式";
inline constexpr char kStateAllocating[] = "分配空间";
inline constexpr char kStateCheckingResume[] = "检测恢复";
inline constexpr char kStateUnknown[] = "<>";
inline constexpr char kRemainingUnknown[] = "n/a";
inline constexpr char kRemainingCalculating[] = "正在计算";
// Room still needed.
inline constexpr char kDiskFullFormat[] =
    "磁盘空间不足，下载已暂停，还需 %sB 空间；腾出空间后将自动继续";
// The disk can make no more files (no free inodes), or refuses more data (a quota).
inline constexpr char kDiskNoFilesText[] =
    "磁盘无法再创建文件（文件数已达上限），下载已暂停；删除一些文件后将自动继续";
inline constexpr char kDiskQuotaText[] = "磁盘配额已满，下载已暂停；腾出空间后将自动重试";
// State, rate, time left, seeds, peers, connections.
inline constexpr char kStatusFormat[] = "%s %sB/s ,剩余:%s ,种子:%d ,用户:%d ,连接:%d";
// Percentage, bytes done, bytes in all.
inline constexpr char kProgressFormat[] = "%s%% (%sB/%sB)";

// Dialogs.
inline constexpr char kSettingTitle[] = "设置";
inline constexpr char kConfirmTitle[] = "CONFIRM";
inline constexpr char kNoProxyItem[] = "不使用代理服务器";

// The download folder.
inline constexpr char kFolderDialogTitle[] = "请选择要存储的目录";
inline constexpr char kWarningCaption[] = "警告";
inline constexpr char kNoSpaceText[] = "您所选择的磁盘空间不足.";
// A folder we could not create the download in would only fail later, in the
// engine, with the window already on the progress page.
inline constexpr char kNotWritableText[] = "您所选择的目录无法写入.";
inline constexpr char kFolderChangedQuestion[] =
    "您的下载位置发生了变化，如果继续进行下载的话，已经下载的内容将会被全删除.\n\n您是否要继续?";
inline constexpr char kCancelButton[] = "取消";
inline constexpr char kOkButton[] = "确定";
// Name of the folder proposed on the drive with room.
inline constexpr char kDefaultFolderName[] = "GameDownload";

}  // namespace texts
