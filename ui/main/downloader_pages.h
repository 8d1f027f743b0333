// The three pages of the main window's lower part, in the order the layout's
// "tools" tab holds them: choose a folder and start; progress with pause and
// resume; start the game.
#pragma once

enum DownloaderPage : int {
  kPagePrepare = 0,
  kPageDownload = 1,
  kPageFinish = 2,
};
