// Origins as the engine that shows the page sees them: urlmon's IUri, the
// parser MSHTML itself goes by.
#include <windows.h>
// After windows.h: urlmon needs its types.
#include <urlmon.h>

#include <string>

#include "base/core/text.h"
#include "ui/web/web_origin.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

int DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return -1;
}

std::string TakeText(IUri* uri, HRESULT (STDMETHODCALLTYPE IUri::*get)(BSTR*)) {
  BSTR text = nullptr;
  if (FAILED((uri->*get)(&text)) || !text) return {};
  std::string utf8 = WideToUtf8(std::wstring_view(text, SysStringLen(text)));
  SysFreeString(text);
  return utf8;
}

}  // namespace

std::string WebOrigin(std::string_view url) {
  if (url.empty()) return {};
  IUri* uri = nullptr;
  const std::wstring wide = Utf8ToWide(url);
  if (FAILED(CreateUri(wide.c_str(), Uri_CREATE_CANONICALIZE, 0, &uri)) || !uri) return {};
  const std::string scheme = Lower(TakeText(uri, &IUri::GetSchemeName));
  std::string host = Lower(TakeText(uri, &IUri::GetHost));
  DWORD port = 0;
  const bool hasPort = SUCCEEDED(uri->GetPort(&port));
  uri->Release();
  if (scheme.empty() || host.empty()) return {};
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  std::string origin = scheme + "://" + host;
  if (hasPort && port > 0 && static_cast<int>(port) != DefaultPort(scheme))
    origin += ":" + std::to_string(port);
  return origin;
}
