#include "ui/main/downloader_window.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "base/core/folders.h"
#include "base/core/text.h"
#include "base/desktop/desktop_services.h"
#include "base/log/log_file.h"
#include "base/system/special_folders.h"
#include "base/util/format.h"
#include "report/usage_report.h"
#include "ui/main/completion.h"
#include "ui/main/window_desktop.h"
#include "ui/main/window_icon.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/toolkit.h"
#include "ui/web/wke_webkit_ui.h"

namespace ids = downloader_ids;

namespace {

constexpr int kPagePrepare = 0;
constexpr int kPageDownload = 1;
constexpr int kPageFinish = 2;

std::filesystem::path ExecutableFolderOrDot() {
  std::filesystem::path folder = GetModuleFolder();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

std::unique_ptr<CBT> MakeEngine(const std::filesystem::path& executableFolder) {
  auto engine = std::make_unique<CBT>();
  // A missing or damaged torrent shows later, as a total size of 0.
  (void)engine->LoadTorrent();
  engine->SetResumeFolder(Utf8ToWide(executableFolder.string()));
  return engine;
}

}  // namespace

CDlgDownloader::CDlgDownloader() : CDlgDownloader(MakeEngine(ExecutableFolderOrDot())) {}

CDlgDownloader::CDlgDownloader(std::unique_ptr<CBT> engine)
    : engine_(std::move(engine)),
      executableFolder_(ExecutableFolderOrDot()),
      folderHost_(*this, engine_.get()),
      folder_(folderHost_, executableFolder_ / "dl.ini") {
  Clicks().Bind(ids::kBtnClose, [this] { OnCloseClicked(); });
  Clicks().Bind(ids::kBtnMin, [this] { Minimize(); });
  Clicks().Bind(ids::kBtnBrowse, [this] { OnBrowseClicked(); });
  Clicks().Bind(ids::kBtnSetting, [this] { OnSettingClicked(); });
  Clicks().Bind(ids::kBtnStart, [this] { OnStartClicked(); });
  Clicks().Bind(ids::kBtnInstall, [this] { OnInstallClicked(); });
  Clicks().Bind(ids::kBtnPause, [this] { OnPauseClicked(); });
  desktop_ = MakeWindowDesktopServices(*this, MakeCompletion().ShortcutName().string());
}

// The engine goes last: the torrent thread has ended by the time the window
// object is destroyed.
CDlgDownloader::~CDlgDownloader() {
  // No page event may reach a half-destroyed owner while the layout goes.
  if (webView_) webView_->SetPageCallback(nullptr);
}

void CDlgDownloader::OnFinalMessage() {
  toolkit::QuitMessageLoop(0);
}

void CDlgDownloader::InitWindow() {
  SetProgramIcon(*this);
  SetProgress(0, 100, false);
  // The web engine and the page come after the skinned window is on screen:
  // starting them first kept the player looking at nothing for most of a second.
  AfterNextPaint([this] {
    CWkeWebkitUI::InitializeWebEngine();
    SetupWebView();
  });
  SelectPage(kPagePrepare);

  if (engine_->GetTotalSize() == 0) {
    // The caption "DEBUG" is the product's required wording and stays as it
    // is, though players see it: the box only appears when the package itself
    // carries no readable torrent, a fault of whoever built the package that
    // nothing on the player's side can mend, so it is worded for them.
    toolkit::MessageBox(this, texts::kTorrentLoadFailed, texts::kTorrentLoadFailedCaption);
    SetText(ids::kLabel, texts::kTorrentLoadFailed);
    // Nothing can be downloaded: no folder to show, no start to offer.
    SetText(ids::kTxtPath, L"");
    for (const char* name : {ids::kBtnStart, ids::kBtnBrowse}) {
      if (auto* control = FindControl(name)) control->SetEnabled(false);
    }
    return;
  }
  if (auto* path = FindControl(ids::kTxtPath)) path->SetReadOnly(true);
  if (engine_->HasResumeData()) {
    if (auto* browse = FindControl(ids::kBtnBrowse)) browse->SetEnabled(true);
    if (auto* start = FindControl(ids::kBtnStart)) {
      start->SetText(texts::kContinueDownload);
      start->SetEnabled(true);
    }
    // Without a saved folder the proposed one stays and the start checks it.
    (void)folder_.LoadSavedFolder();
  } else {
    folder_.ChooseDefaultFolder();
  }
  PostUsageEvent("open", 0);
}

void CDlgDownloader::SetupWebView() {
  toolkit::Control* container = FindControl(ids::kWEB);
  auto view = std::make_unique<CWkeWebkitUI>();
  std::string url;
  if (container) url = container->GetCustomAttribute("URL").value_or("");
  view->SetPageURL(Utf8ToWide(url));
  view->SetPageCallback(this);
  view->ReloadPage();
  if (container) webView_ = static_cast<CWkeWebkitUI*>(container->Add(std::move(view)));
}

void CDlgDownloader::SelectPage(int page) {
  if (auto* tools = FindControl(ids::kTools)) tools->SelectItem(page);
}

void CDlgDownloader::SetText(const char* control, const std::wstring& text) {
  if (auto* found = FindControl(control)) found->SetText(text);
}

void CDlgDownloader::SetProgress(std::uint32_t done, std::uint32_t all, bool report) {
  toolkit::Control* bar = FindControl(ids::kPgsbar);
  if (!bar) return;
  bar->SetMaxValue(100);
  bar->SetMinValue(0);
  const ProgressTracker::Step step = progress_.Update(done, all, report);
  bar->SetValue(step.barValue);
  if (step.reportNow) PostUsageEvent("progress", *step.reportNow);
}

std::wstring CDlgDownloader::TorrentName() const {
  std::vector<wchar_t> name(260, L'\0');
  engine_->GetTorrentName(name.data(), static_cast<int>(name.size()));
  return std::wstring(name.data());
}

bool CDlgDownloader::StartDownload() {
  if (engine_->GetTotalSize() == 0) return false;  // no torrent: nothing to start
  if (!folder_.CheckDiskSpace()) return false;
  if (engine_->IsAdded()) {
    if (!engine_->IsPaused()) {
      engine_->Pause(0);
      SetText(ids::kBtnStart, texts::kResumeDownload);
    } else {
      ResumeAfterPause();
      SetText(ids::kBtnStart, texts::kPauseDownload);
    }
    UpdateDesktop();
    return true;
  }
  if (!folder_.ConfirmFolderChange()) return false;
  engine_->SetSavePath(folder_.Folder());
  {
    std::lock_guard<std::mutex> guard(startedFolderLock_);
    startedFolder_ = folder_.Folder();
  }
  const bool continuing = engine_->HasResumeData();
  if (const Outcome added = engine_->AddTorrent(continuing ? 1 : 0); !added) {
    // Not added: the next click takes this first-start path again.
    ShowStartRefused(added.message());
    return false;
  }
  if (continuing) {
    PostUsageEvent("continue", 0);
    engine_->Resume();
  } else {
    engine_->Resume();
    SetText(ids::kBtnStart, texts::kPauseDownload);
    PostUsageEvent("begin", 0);
  }
  const std::wstring size = Utf8ToWide(FormatSize(engine_->GetTotalSize()));
  std::vector<wchar_t> label(std::size_t{3} * 260);
  std::swprintf(label.data(), label.size(), texts::kPreparingFormat, TorrentName().c_str(),
                size.c_str());
  SetText(ids::kLabel, label.data());
  // The download runs either way; the next run proposes a folder afresh.
  if (const Outcome saved = folder_.SaveFolder(); !saved)
    CLogFile::Instance().Write("%s\r\n", saved.message().c_str());
  UpdateDesktop();
  return true;
}

void CDlgDownloader::UpdateDesktop() {
  desktop_->OnEngine(engine_->IsAdded() != 0, engine_->IsPaused());
}

void CDlgDownloader::OnStartClicked() {
  // The engine hands the first status as soon as the torrent is added.
  if (StartDownload()) SelectPage(kPageDownload);
}

void CDlgDownloader::OnBrowseClicked() {
  folder_.BrowseFolder();
}

void CDlgDownloader::OnPauseClicked() {
  toolkit::Control* pause = FindControl(ids::kBtnPause);
  if (!pause) return;
  if (!engine_->IsPaused()) {
    pause->SetNormalImage("skin\\downloader\\btnstart_Normal.png");
    pause->SetHotImage("skin\\downloader\\btnstart_Hover.png");
    engine_->Pause(0);
  } else {
    pause->SetNormalImage("skin\\downloader\\btnpause_Normal.png");
    pause->SetHotImage("skin\\downloader\\btnpause_Hover.png");
    ResumeAfterPause();
  }
  UpdateDesktop();
}

void CDlgDownloader::ResumeAfterPause() {
  // A resume is the player's retry after an error: a new one is shown anew.
  errorShown_ = false;
  engine_->Resume();
}

void CDlgDownloader::CloseAndStop() {
  desktop_->OnClosing();
  PostUsageEvent("close", progress_.LastReported());
  engine_->Stop();
  Close(1);
}

void CDlgDownloader::OnInstallClicked() {
  desktop_->OnClosing();
  MakeCompletion().InstallGame(true, TorrentName());
  // The engine is stopped like on the close path, so the torrent thread ends
  // and the process with it; no "close" report on this path.
  engine_->Stop();
  Close(1);
}

GameCompletion CDlgDownloader::MakeCompletion() {
  CompletionSetup setup;
  {
    std::lock_guard<std::mutex> guard(startedFolderLock_);
    setup.downloadFolder = std::filesystem::path(WideToUtf8(startedFolder_));
  }
  setup.executableFolder = executableFolder_;
  setup.workingFolder = std::filesystem::current_path();
  setup.desktopFolder = DesktopFolder();
  // The torrent thread waits here for the engine while the game's own file
  // is moved aside.
  setup.freeTorrentPath = [this](const std::string& path, const std::string& asidePath) {
    return engine_->MoveTorrentFile(path, asidePath) != FileMoveResult::kFailed;
  };
  return GameCompletion(
      setup, [](const char* event, int progress) { PostUsageEvent(event, progress); },
      CLogFile::Instance());
}
