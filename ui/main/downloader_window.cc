// Where the window's parts are made and wired to the controls: each part does
// one job and knows only the parts it needs; none calls back into this file.
#include "ui/main/downloader_window.h"

#include <filesystem>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/desktop/desktop_services.h"
#include "engine/bt.h"
#include "ui/dialogs/dlg_setting.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/window_folder_host.h"
#include "ui/main/completion.h"
#include "ui/main/download_actions.h"
#include "ui/main/downloader_view.h"
#include "ui/main/error_notice.h"
#include "ui/main/prepare_page.h"
#include "ui/main/publisher_page.h"
#include "ui/main/started_folder.h"
#include "ui/main/status_presenter.h"
#include "ui/main/torrent_news.h"
#include "ui/main/window_closing.h"
#include "ui/main/window_completion.h"
#include "ui/main/window_desktop.h"
#include "ui/main/window_icon.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/toolkit.h"

namespace ids = downloader_ids;

namespace {

std::filesystem::path ExecutableFolderOrDot() {
  std::filesystem::path folder = GetModuleFolder();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

std::unique_ptr<CBT> MakeEngine(const std::filesystem::path& executableFolder) {
  auto engine = std::make_unique<CBT>();
  // A missing or damaged torrent shows later, as a total size of 0.
  (void)engine->LoadTorrent();
  engine->SetResumeFolder(executableFolder);
  return engine;
}

}  // namespace

// In the order they need each other. The engine comes first and so goes last:
// the torrent thread has ended by the time the window object is destroyed.
struct CDlgDownloader::Parts {
  Parts(CDlgDownloader& window, std::unique_ptr<CBT> bt)
      : engine(std::move(bt)),
        executableFolder(ExecutableFolderOrDot()),
        folderHost(window, engine.get()),
        folder(folderHost, executableFolder / "dl.ini"),
        view(window),
        status(view),
        errors(window, view),
        desktop(MakeWindowDesktopServices(window, PathToUtf8(LauncherFileName(executableFolder)))),
        completion(*engine, view, started, executableFolder),
        actions(*engine, folder, view, errors, started, *desktop),
        news(window, *engine, status, errors, completion, *desktop),
        closing(window, *engine, *desktop, status.Progress()),
        prepare(window, view, *engine, folder) {}

  std::unique_ptr<CBT> engine;
  std::filesystem::path executableFolder;
  folder::CWindowFolderHost folderHost;
  folder::CDownloadFolder folder;
  DownloaderView view;
  StatusPresenter status;
  ErrorNotice errors;
  StartedFolder started;
  // Used on the window thread only.
  std::unique_ptr<desktop::DesktopServices> desktop;
  WindowCompletion completion;
  DownloadActions actions;
  TorrentNews news;
  WindowClosing closing;
  PreparePage prepare;
  PublisherPage page;
};

CDlgDownloader::CDlgDownloader() : CDlgDownloader(MakeEngine(ExecutableFolderOrDot())) {}

CDlgDownloader::CDlgDownloader(std::unique_ptr<CBT> engine)
    : parts_(std::make_unique<Parts>(*this, std::move(engine))) {
  Parts& p = *parts_;
  Clicks().Bind(ids::kBtnClose, [&p] { p.closing.OnCloseClicked(); });
  Clicks().Bind(ids::kBtnMin, [this] { Minimize(); });
  Clicks().Bind(ids::kBtnBrowse, [&p] { p.folder.BrowseFolder(); });
  Clicks().Bind(ids::kBtnSetting, [this, &p] { CDlgSetting(p.engine.get()).Run(*this); });
  // The engine hands the first status as soon as the torrent is added.
  Clicks().Bind(ids::kBtnStart, [&p] {
    if (p.actions.Start()) p.view.ShowPage(kPageDownload);
  });
  Clicks().Bind(ids::kBtnInstall, [&p] { p.closing.StartGameAndEnd(p.completion); });
  Clicks().Bind(ids::kBtnPause, [&p] { p.actions.TogglePause(); });
}

CDlgDownloader::~CDlgDownloader() = default;

void CDlgDownloader::InitWindow() {
  SetProgramIcon(*this);
  parts_->status.SetProgress(0, 100, false);
  AfterNextPaint([this] { parts_->page.Open(*this); });
  parts_->view.ShowPage(kPagePrepare);
  parts_->prepare.Prepare();
}

void CDlgDownloader::OnCloseRequest() {
  parts_->closing.OnCloseClicked();
}

void CDlgDownloader::OnFinalMessage() {
  toolkit::QuitMessageLoop(0);
}

void CDlgDownloader::QuitWithoutQuestion() {
  parts_->closing.CloseAndStop();
}

bool CDlgDownloader::StartDownload() {
  return parts_->actions.Start();
}

void CDlgDownloader::SetProgress(std::uint32_t done, std::uint32_t all, bool report) {
  parts_->status.SetProgress(done, all, report);
}

void CDlgDownloader::OnTorrentStatus(const lt::torrent_status* status, void* window) {
  TorrentNews& news = static_cast<CDlgDownloader*>(window)->parts_->news;
  if (status)
    news.OnStatus(*status);
  else
    news.OnFinished();
}

void CDlgDownloader::OnTorrentError(const char* filename, const char* message, void* window) {
  static_cast<CDlgDownloader*>(window)->parts_->news.OnError(filename, message);
}

CBT& CDlgDownloader::Engine() {
  return *parts_->engine;
}

folder::CDownloadFolder& CDlgDownloader::DownloadFolder() {
  return parts_->folder;
}

const ProgressTracker& CDlgDownloader::Progress() const {
  return parts_->status.Progress();
}

CWkeWebkitUI* CDlgDownloader::WebView() const {
  return parts_->page.View();
}
