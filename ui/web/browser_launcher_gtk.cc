#include "ui/web/browser_launcher.h"

#include <gio/gio.h>

#include <cwctype>

#include "base/core/text.h"
#include "base/log/log_file.h"

namespace {

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsBrowserAddress(std::wstring_view url) {
  std::wstring_view rest;
  if (StartsWithNoCase(url, L"http://"))
    rest = url.substr(7);
  else if (StartsWithNoCase(url, L"https://"))
    rest = url.substr(8);
  else
    return false;
  // A host must follow; "http:///x" would reach the handler as a local path.
  return !rest.empty() && rest.front() != L'/';
}

bool OpenInDefaultBrowser(std::wstring_view url) {
  const std::string address = WideToUtf8(url);
  if (!IsBrowserAddress(url)) {
    CLogFile::Instance().Write(
        "web view: not opening %s (only http and https go to the browser)\r\n", address.c_str());
    return false;
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    CLogFile::Instance().Write("web view: cannot open %s in the browser: %s\r\n", address.c_str(),
                               error ? error->message : "unknown error");
    g_clear_error(&error);
    return false;
  }
  CLogFile::Instance().Write("web view: opened %s in the browser\r\n", address.c_str());
  return true;
}
