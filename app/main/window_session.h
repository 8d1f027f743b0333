// How bramble's window meets the desktop session, one file per platform: the
// session's requests to end (logout, kill, Ctrl+C), later starts asking for
// the window, and the window's id for the crash report's picture.
#pragma once

#include <memory>
#include <string>

class CDlgDownloader;
class SingleInstance;

// From now on a request to end the session closes the window the way its
// close button does, without a question: nobody is there to answer. Called
// first thing: libraries start threads before main, so blocking the signals
// could not keep their default action (death) away.
void WatchQuitRequests();
// The window such requests close; one that comes while there is none (before
// the window is shown) waits for the next one set.
void SetQuitTarget(CDlgDownloader* window);

// The token that lets a window of this start take the focus, where the
// desktop hands one to what it launches (Wayland's xdg-activation, in
// XDG_ACTIVATION_TOKEN or DESKTOP_STARTUP_ID); "" elsewhere. A later start
// passes it to the running window it asks for.
std::string StartActivationToken();

// While it lives, a later start's request taken off instance brings window
// to the front, with the activation token the request carried.
class PresentRequestWatch {
 public:
  PresentRequestWatch(SingleInstance& instance, CDlgDownloader& window);
  ~PresentRequestWatch();
  PresentRequestWatch(const PresentRequestWatch&) = delete;
  PresentRequestWatch& operator=(const PresentRequestWatch&) = delete;

  struct Watched;

 private:
  std::unique_ptr<Watched> watched_;
};

// The window as the window system names it (an X window id here), 0 without one.
unsigned long WindowSystemId(CDlgDownloader& window);
