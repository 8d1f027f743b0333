// The start page as the window opens: the proposed or saved download folder
// and the start button, or, when the package carries no usable torrent, the
// reason and nothing to start.
#pragma once

class CBT;
class DownloaderView;
namespace folder {
class CDownloadFolder;
}
namespace toolkit {
class SkinWindow;
}

class PreparePage {
 public:
  PreparePage(toolkit::SkinWindow& owner, DownloaderView& view, CBT& engine,
              folder::CDownloadFolder& folder)
      : owner_(owner), view_(view), engine_(engine), folder_(folder) {}

  // Fills the page once the window's controls exist.
  void Prepare();

 private:
  void ShowNothingToDownload();

  toolkit::SkinWindow& owner_;
  DownloaderView& view_;
  CBT& engine_;
  folder::CDownloadFolder& folder_;
};
