// Process-wide set-up of the web engine: with WebKitGTK the script bridge
// socket, the web process extension that offers jsToNative to the publisher's
// page and the refusal of every download; with MSHTML (Windows) OLE, IE 11's
// standards mode and the user agent.
#pragma once

#include <filesystem>
#include <string>

// The user agent every request of a web view carries.
inline constexpr const char kWebUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/52.0.2228.0 "
    "Safari/537.36";

// Once per process, on the window thread, before the first web view. Later
// calls do nothing. False when the script bridge could not be set up (pages
// then work, but jsToNative answers undefined) or, on Windows, when no engine
// can show pages (the page area then shows a notice).
bool StartWebEngine();

// The one origin whose pages get jsToNative, in their main frame only (the
// local error page gets it too): by default the origin of the build's
// publisher page. Tests that serve their pages elsewhere set theirs before
// StartWebEngine.
void SetScriptOrigin(std::string origin);
std::string ScriptOrigin();

// Where the web process looks for our extension: BRAMBLE_WEB_EXTENSION_DIR when
// set, else the executable's folder.
std::filesystem::path WebExtensionFolder();

// The local error page: error.html in the executable's folder, as a file: address.
std::string ErrorPageAddress();
