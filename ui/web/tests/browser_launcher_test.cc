// Which addresses a page may hand to the desktop's browser.
#include "ui/web/browser_launcher.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserLauncher, OnlyWebAddressesWithAHostGoToTheBrowser) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1/x", true},
      {"https://127.0.0.1:8443/a?b=c", true},
      {"HTTP://127.0.0.1/", true},  // schemes are case-insensitive
      {"file:///etc/passwd", false},
      {"http:///etc/passwd", false},  // no host: a local path in disguise
      {"http:", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},  // custom scheme handlers
      {"mailto:a@b.example", false},
      {"ftp://127.0.0.1/", false},
      {"", false},
      {" http://127.0.0.1/", false},  // leading junk is not a web address
  };
  for (const auto& row : cases) EXPECT_EQ(IsBrowserAddress(row.url), row.allowed) << row.url;
}

TEST(BrowserLauncher, RefusedAddressesAreNotOpened) {
  EXPECT_FALSE(OpenInDefaultBrowser("file:///etc/passwd"));
  EXPECT_FALSE(OpenInDefaultBrowser("steam://run/1"));
}

}  // namespace
