// Hands a web address from a page to the user's default browser. Only http and
// https addresses ever leave the view: a page must not make the desktop open
// local files or custom-scheme handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/core/outcome.h"

// True for an absolute http: or https: address (scheme case-insensitive).
bool IsBrowserAddress(std::string_view url);

// Opens url with the desktop's default handler; anything but http/https is
// dropped and logged. False when dropped or the launch failed.
bool OpenInDefaultBrowser(std::string_view url);

// The desktop's own launch of an address already found fit for the browser.
[[nodiscard]] Outcome LaunchDesktopBrowser(const std::string& address);

// Tests stand in for the desktop's browser: while set, OpenInDefaultBrowser
// hands the addresses fit for the browser to launch instead (an empty function
// restores the desktop's). Window thread only.
using BrowserLaunch = std::function<Outcome(const std::string& address)>;
void SetBrowserLaunchForTesting(BrowserLaunch launch);
