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

  explicit CWebPageRules(std::string errorPageURL) : error_page_url_(std::move(errorPageURL)) {}

  const std::string& PageURL() const { return page_url_; }
  const std::string& LastPageURL() const { return last_page_url_; }
  const std::string& ErrorPageURL() const { return error_page_url_; }
  void SetPageURL(std::string_view url) { page_url_ = url; }
  void SetErrorPageURL(std::string url) { error_page_url_ = std::move(url); }

  // The control asks for a load (any page, the error page included).
  void LoadRequested() { error_page_loading_ = false; }
  // The error page was asked for after a failure.
  void ErrorPageRequested() { error_page_loading_ = true; }
  // The view started loading url.
  void LoadStarted(std::string_view url);
  // The main frame has really moved to url (subframes never count).
  void Committed(std::string_view url);
  // The view finished a load: false when that load failed and was reported.
  bool FinishedWell();
  // The engine refused the load or a newer one replaced it: the view keeps
  // what it shows, and the address never becomes the page to go back to.
  void Canceled() { load_failed_ = true; }
  // Loading url failed: the error page to load now, or none when the failure
  // was the error page's own (the view then stays empty).
  std::optional<std::string> Failed(std::string_view url);
  // The web process ended on its own at now: the page to load again, or none
  // when a page has ended it too often within a minute.
  std::optional<std::string> ProcessEnded(Clock::time_point now);

 private:
  std::string page_url_;
  std::string last_page_url_;
  std::string error_page_url_;
  // The current load has failed and been reported; its end is not a success.
  bool load_failed_ = false;
  // The load in progress is the error page shown after a failure.
  bool error_page_loading_ = false;
  std::deque<Clock::time_point> restarts_;
};
