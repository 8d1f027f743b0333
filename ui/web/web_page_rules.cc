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
  loadFailed_ = false;
  if (url != errorPageUrl_) errorPageLoading_ = false;
}

void CWebPageRules::Committed(std::string_view url) {
  if (!url.empty() && !IsErrorPageAddress(url)) lastPageUrl_ = url;
}

bool CWebPageRules::FinishedWell() {
  if (!loadFailed_) return true;
  loadFailed_ = false;
  return false;
}

std::optional<std::string> CWebPageRules::Failed(std::string_view url) {
  loadFailed_ = true;
  if (!url.empty() && !IsErrorPageAddress(url)) lastPageUrl_ = url;
  if (errorPageLoading_ || url == errorPageUrl_) return std::nullopt;
  return errorPageUrl_;
}

std::optional<std::string> CWebPageRules::ProcessEnded(Clock::time_point now) {
  while (!restarts_.empty() && now - restarts_.front() > std::chrono::minutes(1))
    restarts_.pop_front();
  if (restarts_.size() >= kMaxRestartsPerMinute) return std::nullopt;
  restarts_.push_back(now);
  return lastPageUrl_.empty() ? pageUrl_ : lastPageUrl_;
}
