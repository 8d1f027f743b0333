// The web engine on Windows: the system's own MSHTML (through the WebBrowser
// control), set up once per process before the first view.
#include <windows.h>
// After windows.h: OLE and urlmon need its types.
#include <ole2.h>
#include <urlmon.h>

#include <string>

#include "base/core/build_settings.h"
#include "base/core/folders.h"
#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "ui/web/mshtml_browser_mshtml.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_origin.h"

namespace {

bool g_started = false;
bool g_available = false;

std::string& ScriptOriginSlot() {
  static std::string origin = WebOrigin(build_settings::kPublisherPage);
  return origin;
}

// Without this an embedded WebBrowser renders every page as IE 7 did; 11001
// asks for IE 11's standards mode whatever the page's DOCTYPE says. MSHTML
// reads it per executable name when it first loads in the process.
void AskForCurrentStandardsMode() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const wchar_t* name = path;
  for (const wchar_t* at = path; *at; ++at)
    if (*at == L'\\' || *at == L'/') name = at + 1;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                      L"FEATURE_BROWSER_EMULATION",
                      0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    CLogFile::Instance().Write("web engine: cannot ask for IE 11 standards mode\r\n");
    return;
  }
  const DWORD mode = 11001;
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof mode);
  RegCloseKey(key);
}

// Every request of the process's views carries the product's user agent;
// MSHTML takes it for its requests, though a page may still see IE's own
// in navigator.userAgent on some versions.
void SetUserAgent() {
  std::string agent = kWebUserAgent;
  if (FAILED(UrlMkSetSessionOption(URLMON_OPTION_USERAGENT, agent.data(),
                                   static_cast<DWORD>(agent.size()), 0)))
    CLogFile::Instance().Write("web engine: the user agent could not be set\r\n");
}

}  // namespace

std::filesystem::path WebExtensionFolder() {
  // Nothing is loaded into another process here; kept for the interface.
  return GetModuleFolder();
}

std::string ErrorPageAddress() {
  // "file:///" + drive and folder as the system gives them + the file.
  return "file:///" + PathToUtf8(GetModuleFolder() / L"error.html");
}

void SetScriptOrigin(std::string origin) {
  ScriptOriginSlot() = std::move(origin);
}

std::string ScriptOrigin() {
  return ScriptOriginSlot();
}

bool StartWebEngine() {
  if (g_started) return g_available;
  g_started = true;
  // In-place activation, focus and the clipboard need OLE on this thread; the
  // engine is never shut down, so neither is OLE.
  const HRESULT ole = OleInitialize(nullptr);
  if (FAILED(ole))
    CLogFile::Instance().Write("web engine: OleInitialize failed (0x%08lx)\r\n",
                               static_cast<unsigned long>(ole));
  AskForCurrentStandardsMode();
  SetUserAgent();
  g_available = MshtmlAvailable();
  if (!g_available)
    CLogFile::Instance().Write("web engine: MSHTML is not available, pages show a notice\r\n");
  return g_available;
}
