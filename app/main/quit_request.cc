#include "app/main/quit_request.h"

#include "app/main/window_session.h"
#include "ui/main/downloader_window.h"

namespace {

struct QuitRequest {
  CDlgDownloader* window = nullptr;
  bool pending = false;
};

QuitRequest g_quit;

}  // namespace

void RequestQuit() {
  if (g_quit.window)
    g_quit.window->QuitWithoutQuestion();
  else
    g_quit.pending = true;
}

void SetQuitTarget(CDlgDownloader* window) {
  g_quit.window = window;
  if (window && g_quit.pending) window->QuitWithoutQuestion();
}
