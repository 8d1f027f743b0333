#include "app/main/window_thread.h"

std::string DownloaderWindowTitle() {
  return "DownLoader";
}

// GTK needs nothing beyond the toolkit's own set-up.
bool EnterWindowThreadServices() {
  return true;
}
void LeaveWindowThreadServices() {}
