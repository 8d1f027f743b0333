// The main window's controls as the window's logic drives them: pages, texts,
// the progress bar and the buttons whose look follows the download. Every
// control is looked up by its layout name; one the layout lacks is skipped,
// so the logic never depends on how the skin draws it.
#pragma once

#include <string_view>

#include "ui/main/downloader_pages.h"

namespace toolkit {
class SkinWindow;
}

class DownloaderView {
 public:
  explicit DownloaderView(toolkit::SkinWindow& window) : window_(window) {}

  bool Has(const char* control) const;
  void ShowPage(DownloaderPage page);
  void SetText(const char* control, std::string_view utf8);
  void SetEnabled(const char* control, bool enabled);
  void SetReadOnly(const char* control);
  // The progress bar's position over 0-100.
  void SetBar(int value);
  // The pause button offers the opposite of what the download does now.
  void ShowPauseButtonFor(bool paused);

 private:
  toolkit::SkinWindow& window_;
};
