// Which addresses a page may hand to the desktop's browser.
#include "ui/web/browser_launcher.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserLauncher, OnlyWebAddressesWithAHostGoToTheBrowser) {
  const struct {
    const wchar_t* url;
    bool allowed;
  } cases[] = {
      {L"http://127.0.0.1/x", true},
      {L"https://127.0.0.1:8443/a?b=c", true},
      {L"HTTP://127.0.0.1/", true},  // schemes are case-insensitive
      {L"file:///etc/passwd", false},
      {L"http:///etc/passwd", false},  // no host: a local path in disguise
      {L"http:", false},
      {L"javascript:alert(1)", false},
      {L"steam://run/1", false},  // custom scheme handlers
      {L"mailto:a@b.example", false},
      {L"ftp://127.0.0.1/", false},
      {L"", false},
      {L" http://127.0.0.1/", false},  // leading junk is not a web address
  };
  for (const auto& row : cases) EXPECT_EQ(IsBrowserAddress(row.url), row.allowed) << row.url;
}

TEST(BrowserLauncher, RefusedAddressesAreNotOpened) {
  EXPECT_FALSE(OpenInDefaultBrowser(L"file:///etc/passwd"));
  EXPECT_FALSE(OpenInDefaultBrowser(L"steam://run/1"));
}

}  // namespace
