#include "ui/web/browser_launcher.h"

#include <string>
#include <utility>

#include "base/log/log_file.h"

namespace {

// Only the ASCII letters of a scheme fold: a look-alike character from
// elsewhere must not pass for one of them.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

BrowserLaunch& LaunchSlot() {
  static BrowserLaunch launch;
  return launch;
}

}  // namespace

void SetBrowserLaunchForTesting(BrowserLaunch launch) {
  LaunchSlot() = std::move(launch);
}

bool IsBrowserAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else
    return false;
  // A host must follow; "http:///x" would reach the handler as a local path.
  return !rest.empty() && rest.front() != '/';
}

bool OpenInDefaultBrowser(std::string_view url) {
  const std::string address(url);
  if (!IsBrowserAddress(url)) {
    CLogFile::Instance().Write(
        "web view: not opening %s (only http and https go to the browser)\r\n", address.c_str());
    return false;
  }
  const BrowserLaunch& standIn = LaunchSlot();
  if (const Outcome launched = standIn ? standIn(address) : LaunchDesktopBrowser(address);
      !launched) {
    CLogFile::Instance().Write("web view: cannot open %s in the browser: %s\r\n", address.c_str(),
                               launched.message().c_str());
    return false;
  }
  CLogFile::Instance().Write("web view: opened %s in the browser\r\n", address.c_str());
  return true;
}
