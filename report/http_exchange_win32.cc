#include "report/http_exchange_win32.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/core/text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kKeptBody = 4096;

std::string WinHttpErrorText(const char* what, DWORD code) {
  const char* text = nullptr;
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
      text = "timed out";
      break;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      text = "name not resolved";
      break;
    case ERROR_WINHTTP_CANNOT_CONNECT:
      text = "cannot connect";
      break;
    case ERROR_WINHTTP_CONNECTION_ERROR:
      text = "connection reset";
      break;
    case ERROR_WINHTTP_OPERATION_CANCELLED:
    case ERROR_INVALID_HANDLE:
      text = "cancelled at its time limit";
      break;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL:
      text = "not an HTTP address";
      break;
    default:
      break;
  }
  std::string message = std::string(what) + ": ";
  message += text != nullptr ? text : "WinHTTP error " + std::to_string(code);
  return message;
}

// Closes the request when a limit passes: closing the handle is how WinHTTP
// lets another thread end a synchronous call. The connect limit counts only
// until the connection stands, as the name lookup and the connect have no
// bound of their own that covers both together.
class Watchdog {
 public:
  Watchdog(HINTERNET request, const HttpLimits& limits) : request_(request) {
    const Clock::time_point start = Clock::now();
    thread_ = std::thread([this, start, limits] { Watch(start, limits); });
  }
  ~Watchdog() { Finish(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Connected() {
    std::lock_guard<std::mutex> guard(lock_);
    connected_ = true;
  }

  // Ends the watch; true when the request handle is still the caller's to close.
  bool Finish() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      done_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return !cancelled_;
  }

  bool Cancelled() {
    std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
  }

 private:
  void Watch(Clock::time_point start, const HttpLimits& limits) {
    std::unique_lock<std::mutex> guard(lock_);
    if (changed_.wait_until(guard, start + limits.connect, [&] { return done_; })) return;
    if (!connected_) return Cancel();
    if (changed_.wait_until(guard, start + limits.total, [&] { return done_; })) return;
    Cancel();
  }
  void Cancel() {
    cancelled_ = true;
    WinHttpCloseHandle(request_);
  }

  HINTERNET request_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool connected_ = false;
  bool done_ = false;
  bool cancelled_ = false;
  std::thread thread_;
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
  if (status == WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER && context != 0)
    reinterpret_cast<Watchdog*>(context)->Connected();
}

// Handles closed in reverse order of opening.
struct Handles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  ~Handles() {
    if (connection != nullptr) WinHttpCloseHandle(connection);
    if (session != nullptr) WinHttpCloseHandle(session);
  }
};

// The system's proxy settings, as the user set them (automatic ones too where
// Windows knows them, 8.1 on); no user-agent text of our own.
HINTERNET OpenSession() {
  HINTERNET session = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
    session = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  return session;
}

int Milliseconds(std::chrono::milliseconds limit) {
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, limit.count()));
}

// Reads the answer's body to its end, keeping its first bytes.
void ReadBody(HINTERNET request, std::string& kept) {
  char piece[4096];
  DWORD got = 0;
  while (WinHttpReadData(request, piece, sizeof piece, &got) && got > 0) {
    if (kept.size() < kKeptBody)
      kept.append(piece, std::min<std::size_t>(got, kKeptBody - kept.size()));
  }
}

}  // namespace

HttpAnswer ExchangeOnce(const HttpPost& post, const HttpLimits& limits) {
  HttpAnswer answer;
  std::wstring url = Utf8ToWide(post.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    answer.error = "not an HTTP address: " + post.url;
    return answer;
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (path.empty()) path = L"/";

  Handles handles;
  handles.session = OpenSession();
  if (handles.session == nullptr) {
    answer.error = WinHttpErrorText("WinHttpOpen", GetLastError());
    return answer;
  }
  // Every phase is bounded by the limits on its own as well: the watchdog
  // below is what holds the whole exchange to them.
  WinHttpSetTimeouts(handles.session, Milliseconds(limits.connect), Milliseconds(limits.connect),
                     Milliseconds(limits.total), Milliseconds(limits.total));
  handles.connection = WinHttpConnect(handles.session, host.c_str(), parts.nPort, 0);
  if (handles.connection == nullptr) {
    answer.error = WinHttpErrorText("WinHttpConnect", GetLastError());
    return answer;
  }
  HINTERNET request =
      WinHttpOpenRequest(handles.connection, L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES,
                         parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
  if (request == nullptr) {
    answer.error = WinHttpErrorText("WinHttpOpenRequest", GetLastError());
    return answer;
  }
  // Waiting for the answer's head has a limit of its own (90 s by default on
  // Windows, none under Wine), which WinHttpSetTimeouts does not set.
  DWORD headWait = static_cast<DWORD>(Milliseconds(limits.total));
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait, sizeof headWait);
  DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
  WinHttpSetStatusCallback(request, OnStatus, WINHTTP_CALLBACK_FLAG_CONNECT_TO_SERVER, 0);
  const std::wstring headers = L"Content-Type: " + Utf8ToWide(post.contentType) + L"\r\n";

  Watchdog watchdog(request, limits);
  const DWORD length = static_cast<DWORD>(post.body.size());
  bool sent = WinHttpSendRequest(request, headers.c_str(), static_cast<DWORD>(-1),
                                 const_cast<char*>(post.body.data()), length, length,
                                 reinterpret_cast<DWORD_PTR>(&watchdog)) != FALSE;
  const char* failed = "WinHttpSendRequest";
  if (sent) {
    sent = WinHttpReceiveResponse(request, nullptr) != FALSE;
    failed = "WinHttpReceiveResponse";
  }
  const DWORD error = sent ? ERROR_SUCCESS : GetLastError();
  if (sent) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                            WINHTTP_NO_HEADER_INDEX)) {
      answer.arrived = true;
      answer.status = status;
      ReadBody(request, answer.body);
    }
  }
  const bool cancelled = watchdog.Cancelled();
  if (watchdog.Finish()) WinHttpCloseHandle(request);
  if (!answer.arrived) {
    answer.error = cancelled ? WinHttpErrorText(failed, ERROR_WINHTTP_OPERATION_CANCELLED)
                             : WinHttpErrorText(
                                   failed, error == ERROR_SUCCESS ? ERROR_WINHTTP_TIMEOUT : error);
    answer.body.clear();
  }
  return answer;
}
