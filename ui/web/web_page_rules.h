// Which page the web control shows, whatever engine shows it: the page the
// owner set, the last real page (where "refresh" and a restarted web process
// go back to) and the local error page, shown once per failed load. The
// engine's host tells it what the view did and loads what it answers.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

class CWebPageRules {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CWebPageRules(std::string errorPageURL) : errorPageUrl_(std::move(errorPageURL)) {}

  const std::string& PageURL() const { return pageUrl_; }
  const std::string& LastPageURL() const { return lastPageUrl_; }
  const std::string& ErrorPageURL() const { return errorPageUrl_; }
  void SetPageURL(std::string_view url) { pageUrl_ = url; }
  void SetErrorPageURL(std::string url) { errorPageUrl_ = std::move(url); }

  // The control asks for a load (any page, the error page included).
  void LoadRequested() { errorPageLoading_ = false; }
  // The error page was asked for after a failure.
  void ErrorPageRequested() { errorPageLoading_ = true; }
  // The view started loading url.
  void LoadStarted(std::string_view url);
  // The main frame has really moved to url (subframes never count).
  void Committed(std::string_view url);
  // The view finished a load: false when that load failed and was reported.
  bool FinishedWell();
  // The engine refused the load or a newer one replaced it: the view keeps
  // what it shows, and the address never becomes the page to go back to.
  void Canceled() { loadFailed_ = true; }
  // Loading url failed: the error page to load now, or none when the failure
  // was the error page's own (the view then stays empty).
  std::optional<std::string> Failed(std::string_view url);
  // The web process ended on its own at now: the page to load again, or none
  // when a page has ended it too often within a minute.
  std::optional<std::string> ProcessEnded(Clock::time_point now);

 private:
  std::string pageUrl_;
  std::string lastPageUrl_;
  std::string errorPageUrl_;
  // The current load has failed and been reported; its end is not a success.
  bool loadFailed_ = false;
  // The load in progress is the error page shown after a failure.
  bool errorPageLoading_ = false;
  std::deque<Clock::time_point> restarts_;
};
