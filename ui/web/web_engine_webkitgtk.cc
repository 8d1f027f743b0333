#include <webkit2/webkit2.h>

#include <cstdlib>

#include "base/core/build_settings.h"
#include "base/core/folders.h"
#include "base/log/log_file.h"
#include "ui/web/script_bridge_server.h"
#include "ui/web/web_context_webkitgtk.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_origin.h"
#include "ui/web/web_view_host_webkitgtk.h"
#include "ui/web/web_view_registry_webkitgtk.h"

namespace {

bool g_started = false;
bool g_bridge_ready = false;

std::string& ScriptOriginSlot() {
  static std::string origin = WebOrigin(build_settings::kPublisherPage);
  return origin;
}

CScriptBridgeServer& Bridge() {
  // Lives as long as the process: the engine is never shut down.
  static auto* server = new CScriptBridgeServer();
  return *server;
}

web_bridge::Reply AnswerScript(const web_bridge::Request& request) {
  CWebViewHost* host = FindWebViewByPageId(request.pageId);
  if (!host) return std::nullopt;
  return host->HandleScriptCall(request.method, request.argument);
}

void OnInitializeWebExtensions(WebKitWebContext* context, gpointer) {
  const std::string folder = WebExtensionFolder().string();
  webkit_web_context_set_web_extensions_directory(context, folder.c_str());
  // What the extension needs: where to reach the window, and which main frames
  // may have jsToNative at all.
  const std::string socket = Bridge().SocketPath().string();
  const std::string origin = ScriptOrigin();
  const std::string errorPage = ErrorPageAddress();
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(sss)", socket.c_str(), origin.c_str(), errorPage.c_str()));
}

gboolean RefuseDestination(WebKitDownload* download, gchar*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;
}

// The page can write nothing to the player's disk: every download WebKit
// starts for it (a link with the download attribute, a script, anything the
// response checks did not stop) ends before it has a file.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  CLogFile::Instance().Write("web view: refused to save %s (download)\r\n", uri ? uri : "");
  g_signal_connect(download, "decide-destination", G_CALLBACK(RefuseDestination), nullptr);
  webkit_download_cancel(download);
}

}  // namespace

std::filesystem::path WebDataFolder() {
  return GetModuleFolder() / "webdata";
}

WebKitWebContext* WebEngineContext() {
  static WebKitWebContext* context = [] {
    // The default context keeps its data under $XDG_DATA_HOME/bramble and
    // $XDG_CACHE_HOME/bramble; every kind of it follows these two folders.
    const std::filesystem::path folder = WebDataFolder();
    const std::string data = (folder / "data").string();
    const std::string cache = (folder / "cache").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* made = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // Cookies are kept in memory unless told where to go.
    const std::string cookies = (folder / "cookies.sqlite").string();
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(made),
                                                 cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return made;
  }();
  return context;
}

std::filesystem::path WebExtensionFolder() {
  if (const char* folder = std::getenv(web_bridge::kExtensionFolderVariable); folder && *folder)
    return folder;
  return GetModuleFolder();
}

std::string ErrorPageAddress() {
  const std::filesystem::path file = GetModuleFolder() / "error.html";
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::string address = uri ? std::string(uri) : std::string();
  g_free(uri);
  return address;
}

void SetScriptOrigin(std::string origin) {
  ScriptOriginSlot() = std::move(origin);
}

std::string ScriptOrigin() {
  return ScriptOriginSlot();
}

bool StartWebEngine() {
  if (g_started) return g_bridge_ready;
  g_started = true;
  g_bridge_ready = Bridge().Start(&AnswerScript);
  WebKitWebContext* context = WebEngineContext();
  // One small page that is loaded once: the memory and back-forward caches a
  // browser keeps would only hold the web process's memory up.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  g_signal_connect(context, "initialize-web-extensions", G_CALLBACK(OnInitializeWebExtensions),
                   nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
  const auto extension = WebExtensionFolder() / web_bridge::kExtensionFileName;
  if (!std::filesystem::exists(extension))
    CLogFile::Instance().Write("web engine: extension %s missing, jsToNative unavailable\r\n",
                               extension.c_str());
  return g_bridge_ready;
}
