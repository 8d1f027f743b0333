#include "ui/web/web_page_rules.h"

#include <cstddef>

namespace {

// A page that kills its web process this often within a minute is not reloaded again.
constexpr std::size_t kMaxRestartsPerMinute = 3;

bool IsErrorPageAddress(std::string_view url) {
  return url.find("error.html") != std::string_view::npos;
}

}  // namespace

void CWebPageRules::LoadStarted(std::string_view url) {
  load_failed_ = false;
  if (url != error_page_url_) error_page_loading_ = false;
}

void CWebPageRules::Committed(std::string_view url) {
  if (!url.empty() && !IsErrorPageAddress(url)) last_page_url_ = url;
}

bool CWebPageRules::FinishedWell() {
  if (!load_failed_) return true;
  load_failed_ = false;
  return false;
}

std::optional<std::string> CWebPageRules::Failed(std::string_view url) {
  load_failed_ = true;
  if (!url.empty() && !IsErrorPageAddress(url)) last_page_url_ = url;
  if (error_page_loading_ || url == error_page_url_) return std::nullopt;
  return error_page_url_;
}

std::optional<std::string> CWebPageRules::ProcessEnded(Clock::time_point now) {
  while (!restarts_.empty() && now - restarts_.front() > std::chrono::minutes(1))
    restarts_.pop_front();
  if (restarts_.size() >= kMaxRestartsPerMinute) return std::nullopt;
  restarts_.push_back(now);
  return last_page_url_.empty() ? page_url_ : last_page_url_;
}
