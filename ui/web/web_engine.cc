#include "web_engine.h"

#include <webkit2/webkit2.h>

#include <cstdlib>

#include "folders.h"
#include "log_file.h"
#include "script_bridge_server.h"
#include "text.h"
#include "web_view_host.h"
#include "web_view_registry.h"

namespace {

bool g_started = false;
bool g_bridge_ready = false;

CScriptBridgeServer& Bridge() {
  // Lives as long as the process: the engine is never shut down.
  static auto* server = new CScriptBridgeServer();
  return *server;
}

web_bridge::Reply AnswerScript(const web_bridge::Request& request) {
  CWebViewHost* host = FindWebViewByPageId(request.page_id);
  if (!host) return std::nullopt;
  return host->HandleScriptCall(request.method, request.argument);
}

void OnInitializeWebExtensions(WebKitWebContext* context, gpointer) {
  const std::string folder = WebExtensionFolder().string();
  webkit_web_context_set_web_extensions_directory(context, folder.c_str());
  const std::string socket = Bridge().SocketPath().string();
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new_string(socket.c_str()));
}

}  // namespace

std::filesystem::path WebExtensionFolder() {
  if (const char* folder = std::getenv(web_bridge::kExtensionFolderVariable); folder && *folder)
    return folder;
  return ModuleFolder();
}

std::wstring ErrorPageAddress() {
  const std::filesystem::path file = ModuleFolder() / "error.html";
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::wstring address = uri ? Utf8ToWide(uri) : std::wstring();
  g_free(uri);
  return address;
}

bool StartWebEngine() {
  if (g_started) return g_bridge_ready;
  g_started = true;
  g_bridge_ready = Bridge().Start(&AnswerScript);
  WebKitWebContext* context = webkit_web_context_get_default();
  // One small page that is loaded once: the memory and back-forward caches a
  // browser keeps would only hold the web process's memory up.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  g_signal_connect(context, "initialize-web-extensions", G_CALLBACK(OnInitializeWebExtensions),
                   nullptr);
  const auto extension = WebExtensionFolder() / web_bridge::kExtensionFileName;
  if (!std::filesystem::exists(extension))
    CLogFile::Instance().Write("web engine: extension %s missing, jsToNative unavailable\r\n",
                               extension.c_str());
  return g_bridge_ready;
}
