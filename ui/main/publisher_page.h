// The publisher's page in the window's WEB container. Its owner callbacks are
// the browser-like ones: the page navigates freely, links that ask for a new
// window go to the player's browser.
#pragma once

#include "ui/web/wke_browser_owner.h"

class CWkeWebkitUI;
namespace toolkit {
class SkinWindow;
}

class PublisherPage {
 public:
  PublisherPage() = default;
  // No page event may reach a half-destroyed owner while the layout goes.
  ~PublisherPage();
  PublisherPage(const PublisherPage&) = delete;
  PublisherPage& operator=(const PublisherPage&) = delete;

  // Starts the web engine and loads the page named by the container's URL
  // attribute. After the window's first paint: starting the engine earlier
  // kept the player looking at nothing for most of a second.
  void Open(toolkit::SkinWindow& window);
  CWkeWebkitUI* View() const { return view_; }

 private:
  CWkeBrowserOwner owner_;
  CWkeWebkitUI* view_ = nullptr;
};
