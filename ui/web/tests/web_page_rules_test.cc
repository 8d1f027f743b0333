// Which page the web control goes back to, and when it shows the error page.
#include "ui/web/web_page_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

const std::string kError = "file:///opt/game/error.html";
const std::string kPage = "http://127.0.0.1:18082/";
const std::string kOther = "http://127.0.0.1:18082/news";

// The control loads url, the way the host does it: asked for, then started.
void Load(CWebPageRules& rules, const std::string& url) {
  rules.LoadRequested();
  rules.LoadStarted(url);
}

TEST(WebPageRules, AFailureShowsTheErrorPageOnceAndRefreshGoesBack) {
  CWebPageRules rules(kError);
  rules.SetPageURL(kPage);
  Load(rules, kPage);
  EXPECT_EQ(rules.Failed(kPage), kError);
  rules.LoadRequested();
  rules.ErrorPageRequested();
  EXPECT_FALSE(rules.FinishedWell());  // the failed load's own end
  rules.LoadStarted(kError);
  rules.Committed(kError);
  EXPECT_TRUE(rules.FinishedWell());
  // The error page never becomes the page to go back to.
  EXPECT_EQ(rules.LastPageURL(), kPage);
  EXPECT_EQ(rules.PageURL(), kPage);
}

TEST(WebPageRules, TheErrorPagesOwnFailureAsksForNothingMore) {
  const struct {
    const char* what;
    bool afterFailure;   // loading it was the answer to a failure
    std::string failed;  // the address that failed
  } cases[] = {
      {"error page after a failure", true, kError},
      {"anything while the error page loads", true, "about:blank"},
      {"error page loaded on its own", false, kError},
  };
  for (const auto& c : cases) {
    CWebPageRules rules(kError);
    Load(rules, kPage);
    if (c.afterFailure) {
      ASSERT_EQ(rules.Failed(kPage), kError);
      rules.LoadRequested();
      rules.ErrorPageRequested();
      rules.LoadStarted(kError);
    } else {
      Load(rules, kError);
    }
    EXPECT_EQ(rules.Failed(c.failed), std::nullopt) << c.what;
    // A new load of the control's own shows the error page again on failure.
    Load(rules, kOther);
    EXPECT_EQ(rules.Failed(kOther), kError) << c.what;
  }
}

TEST(WebPageRules, OnlyRealPagesBecomeThePageToGoBackTo) {
  const struct {
    std::string committed;
    std::string last;
  } cases[] = {
      {kOther, kOther},
      {"", kPage},
      {kError, kPage},
      {"http://127.0.0.1:18082/error.html", kPage},  // any error page, whoever serves it
  };
  for (const auto& c : cases) {
    CWebPageRules rules(kError);
    rules.Committed(kPage);
    rules.Committed(c.committed);
    EXPECT_EQ(rules.LastPageURL(), c.last) << c.committed;
  }
}

TEST(WebPageRules, ACanceledLoadIsNoSuccessAndNoPageToGoBackTo) {
  CWebPageRules rules(kError);
  rules.Committed(kPage);
  Load(rules, "steam://run/1");
  rules.Canceled();
  EXPECT_FALSE(rules.FinishedWell());
  EXPECT_TRUE(rules.FinishedWell());  // the next load's end is its own
  EXPECT_EQ(rules.LastPageURL(), kPage);
}

TEST(WebPageRules, AFailedAddressIsWhereRefreshGoesBack) {
  CWebPageRules rules(kError);
  rules.Committed(kPage);
  EXPECT_EQ(rules.Failed(kOther), kError);
  EXPECT_EQ(rules.LastPageURL(), kOther);
}

TEST(WebPageRules, AnEndedWebProcessReloadsAtMostThreeTimesAMinute) {
  CWebPageRules rules(kError);
  rules.SetPageURL(kPage);
  const auto start = CWebPageRules::Clock::time_point() + 1h;
  // Before any page committed, the owner's page; then the last real page.
  EXPECT_EQ(rules.ProcessEnded(start), kPage);
  rules.Committed(kOther);
  EXPECT_EQ(rules.ProcessEnded(start + 10s), kOther);
  EXPECT_EQ(rules.ProcessEnded(start + 20s), kOther);
  EXPECT_EQ(rules.ProcessEnded(start + 30s), std::nullopt);
  EXPECT_EQ(rules.ProcessEnded(start + 60s), std::nullopt);  // the first is a minute old, not older
  EXPECT_EQ(rules.ProcessEnded(start + 61s), kOther);
  EXPECT_EQ(rules.ProcessEnded(start + 62s), std::nullopt);
}

}  // namespace
