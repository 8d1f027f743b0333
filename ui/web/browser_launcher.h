// Hands a web address from a page to the user's default browser. Only http and
// https addresses ever leave the view: a page must not make the desktop open
// local files or custom-scheme handlers.
#pragma once

#include <string>
#include <string_view>

// True for an absolute http: or https: address (scheme case-insensitive).
bool IsBrowserAddress(std::wstring_view url);

// Opens url with the desktop's default handler; anything but http/https is
// dropped and logged. False when dropped or the launch failed.
bool OpenInDefaultBrowser(std::wstring_view url);
