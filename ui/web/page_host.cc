/*
 * Sits between the engine's frame-by-frame events and the owner: each load first tells rules_ it
 * was requested, then main-frame events move it through started, committed and finished or failed,
 * and the owner hears each step. jsToNative is guarded by token_, which NavigateComplete clears as
 * soon as the main frame moves, NavigateError clears on a failed load, and DocumentComplete sets
 * afresh only for a document that may use script. ScriptCall then accepts only that document's
 * token.
 */
#include "ui/web/page_host.h"

#include <cstdio>
#include <random>

#include "base/log/log_file.h"
#include "ui/web/script_text.h"
#include "ui/web/web_origin.h"

namespace {

// A fresh secret per offered document: only script that can read the main
// frame's own variables (the document itself and its same-origin frames) can
// call through, not a frame from elsewhere that reaches window.external.
std::string NewToken() {
  // Four 32-bit draws, each printed as eight hex digits, give a 32-character token.
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

// -1 marks a character that is not a hex digit, so FileAddressKey keeps a '%' that does not start
// a valid escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A file address as engines hand it back: escapes decoded, either slash, any
// case (file names on Windows fold; the error page's folder is ours).
std::string FileAddressKey(std::string_view url) {
  std::string key;
  for (std::size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
      c = static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    }
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    key += c;
  }
  return key;
}

std::string StatusText(long status) {
  char text[32];
  std::snprintf(text, sizeof text, "error 0x%08lx", static_cast<unsigned long>(status));
  // Values from 1 to 999 are taken as HTTP statuses, so 404 gives "HTTP 404"; anything else,
  // negatives included, is shown in hex with at least eight digits.
  return status > 0 && status < 1000 ? "HTTP " + std::to_string(status) : std::string(text);
}

}  // namespace

CPageHost::CPageHost(CWkeWebkitUI* control, IPageEngine& engine, std::string errorPageURL,
                     std::string scriptOrigin)
    : control_(control),
      engine_(engine),
      rules_(std::move(errorPageURL)),
      scriptOrigin_(std::move(scriptOrigin)) {}

void CPageHost::SetPageURL(std::string_view url) {
  rules_.SetPageURL(url);
  LoadPage(rules_.PageURL());
}

void CPageHost::ReloadPage() {
  LoadPage(rules_.PageURL());
}

void CPageHost::LoadPage(std::string_view url) {
  // The rules learn of the load before Navigate, since the engine's events for it come only later.
  rules_.LoadRequested();
  engine_.Navigate(std::string(url));
}

bool CPageHost::BeforeNavigate(const std::string& url, bool mainFrame) {
  // Subframes go wherever they like without asking the owner; with no owner the main frame always
  // proceeds.
  if (!mainFrame) return true;
  const bool proceed =
      owner_ ? owner_->OnNavigation(control_, WkeNavigationType::kOther, url) : true;
  if (!proceed) {
    // The view keeps what it shows; a refused address never becomes the page
    // to go back to.
    rules_.Canceled();
    Report(url, WkeLoadingResult::kCanceled, "refused by the owner");
    return false;
  }
  rules_.LoadStarted(url);
  return true;
}

void CPageHost::NavigateComplete(const std::string& url, bool mainFrame) {
  if (!mainFrame) return;
  // Remembered so DocumentComplete can ignore a document that belongs to an earlier address.
  committed_ = url;
  // The old document loses jsToNative at once; only DocumentComplete gives the new one a token.
  token_.clear();
  rules_.Committed(url);
  if (owner_) owner_->OnURLChanged(control_, url);
}

void CPageHost::DocumentComplete(const std::string& url, bool mainFrame) {
  // Subframe documents and late completions of a superseded load are ignored entirely.
  if (!mainFrame || url != committed_) return;
  if (MayUseScript(url)) {
    // Each completed document gets a new token, so a token read from an earlier document no longer
    // works.
    token_ = NewToken();
    engine_.OfferScriptBridge(token_);
  }
  if (owner_) {
    const WkeDocumentReadyInfo info{url};
    owner_->OnDocumentReady(control_, &info);
  }
  // A failed load has been reported already.
  if (rules_.FinishedWell()) Report(url, WkeLoadingResult::kSucceeded, "");
}

bool CPageHost::NavigateError(const std::string& url, bool mainFrame, long status) {
  // False for a subframe lets the engine show its own error page inside that frame.
  if (!mainFrame) return false;
  const std::string reason = StatusText(status);
  CLogFile::Instance().Write("web view: loading %s failed: %s\r\n", url.c_str(), reason.c_str());
  token_.clear();
  if (const std::optional<std::string> errorPage = rules_.Failed(url)) {
    // LoadPage marks the load requested before ErrorPageRequested tags it as the error page.
    LoadPage(*errorPage);
    rules_.ErrorPageRequested();
  }
  Report(url, WkeLoadingResult::kFailed, reason);
  return true;
}

bool CPageHost::NewWindow(const std::string& url, bool userInitiated) {
  if (!owner_) return true;
  WkeNewViewInfo info;
  info.navigationType = userInitiated ? WkeNavigationType::kLinkClicked : WkeNavigationType::kOther;
  info.url = url;
  // Whatever the owner answers, no second view is opened; a true answer is only logged.
  if (owner_->OnCreateView(control_, &info))
    CLogFile::Instance().Write("web view: a second view for %s is not shown here\r\n", url.c_str());
  return true;
}

bool CPageHost::Download(const std::string& url) {
  CLogFile::Instance().Write("web view: refused to save %s (download)\r\n", url.c_str());
  return true;
}

void CPageHost::TitleChanged(const std::string& title) {
  if (owner_) owner_->OnTitleChanged(control_, title);
}

web_bridge::Reply CPageHost::ScriptCall(std::string_view token,
                                        const std::vector<std::optional<std::string>>& arguments) {
  // An empty token_ means no document has the bridge, so even a matching empty token is refused.
  if (token_.empty() || token != token_) return std::nullopt;
  if (arguments.size() != 2 || !arguments[0] || !arguments[1]) return std::nullopt;
  // Both strings are run through ScriptText before use, capping their length and replacing
  // malformed UTF-8.
  const std::string method = web_bridge::ScriptText(*arguments[0]);
  const std::string argument = web_bridge::ScriptText(*arguments[1]);
  // "refresh" is served here, even without an owner, by reloading the last page; the page gets
  // undefined.
  if (method == "refresh") {
    LoadPage(rules_.LastPageURL());
    return std::nullopt;
  }
  if (!owner_) return std::nullopt;
  return owner_->OnJsToNative(control_, method, argument);
}

bool CPageHost::IsErrorPage(std::string_view url) const {
  // An empty address is never the error page; failing the exact match, both sides are compared
  // after FileAddressKey folding.
  return !url.empty() && (url == rules_.ErrorPageURL() ||
                          FileAddressKey(url) == FileAddressKey(rules_.ErrorPageURL()));
}

bool CPageHost::MayUseScript(const std::string& url) const {
  if (IsErrorPage(url)) return true;
  // An empty scriptOrigin_ gives no web page the bridge; the local error page has it regardless.
  return !scriptOrigin_.empty() && WebOrigin(url) == scriptOrigin_;
}

void CPageHost::Report(const std::string& url, WkeLoadingResult result, const std::string& reason) {
  if (owner_) owner_->OnLoadingFinish(control_, url, result, reason);
}
