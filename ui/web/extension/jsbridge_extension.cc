// Web process side of jsToNative: a global function that blocks until the
// window thread answers over the private socket, so the page gets its answer as
// a plain return value. Only the main frame of the publisher's own origin (and
// the local error page) gets it: the page is plain http, and neither a frame of
// another origin nor whatever the main frame moves on to may reach the window.
#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <string>

#include "ui/web/bridge_protocol.h"
#include "ui/web/web_origin.h"

namespace {

// Longest method or argument text handed to the window, in characters.
constexpr glong kMaxArgumentChars = 16383;

std::string g_socket_path;
std::string g_script_origin;
std::string g_error_page;
int g_socket = -1;

bool MayReachTheWindow(WebKitFrame* frame) {
  if (!webkit_frame_is_main_frame(frame)) return false;
  const char* uri = webkit_frame_get_uri(frame);
  if (!uri || !*uri) return false;
  if (!g_error_page.empty() && g_error_page == uri) return true;
  return !g_script_origin.empty() && WebOrigin(uri) == g_script_origin;
}

int Connect() {
  if (g_socket_path.empty() || g_socket_path.size() >= sizeof(sockaddr_un::sun_path)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, g_socket_path.data(), g_socket_path.size());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Disconnect() {
  if (g_socket >= 0) ::close(g_socket);
  g_socket = -1;
}

// One round trip; a broken connection is replaced once (the window may have
// dropped an idle connection), then the call gives up.
std::optional<web_bridge::Reply> Ask(const web_bridge::Request& request) {
  const std::string frame = web_bridge::EncodeRequest(request);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (g_socket < 0) g_socket = Connect();
    if (g_socket < 0) return std::nullopt;
    std::string body;
    if (web_bridge::WriteAll(g_socket, frame) && web_bridge::ReadFrame(g_socket, body)) {
      auto reply = web_bridge::DecodeReply(body);
      if (!reply) Disconnect();
      return reply;
    }
    Disconnect();
  }
  return std::nullopt;
}

std::string CutText(JSCValue* value) {
  char* text = jsc_value_to_string(value);
  if (!text) return {};
  std::string result = text;
  g_free(text);
  if (!g_utf8_validate(result.data(), static_cast<gssize>(result.size()), nullptr)) return {};
  if (g_utf8_strlen(result.data(), static_cast<gssize>(result.size())) > kMaxArgumentChars) {
    const char* end = g_utf8_offset_to_pointer(result.data(), kMaxArgumentChars);
    result.resize(static_cast<std::size_t>(end - result.data()));
  }
  return result;
}

JSCValue* JsToNative(GPtrArray* arguments, gpointer pageIdBox) {
  JSCContext* context = jsc_context_get_current();
  // Only (string, string) calls reach the window; anything else is undefined.
  if (!arguments || arguments->len != 2) return jsc_value_new_undefined(context);
  auto* method = static_cast<JSCValue*>(g_ptr_array_index(arguments, 0));
  auto* argument = static_cast<JSCValue*>(g_ptr_array_index(arguments, 1));
  if (!jsc_value_is_string(method) || !jsc_value_is_string(argument))
    return jsc_value_new_undefined(context);

  web_bridge::Request request;
  request.pageId = *static_cast<guint64*>(pageIdBox);
  request.method = CutText(method);
  request.argument = CutText(argument);
  auto reply = Ask(request);
  if (!reply || !*reply) return jsc_value_new_undefined(context);
  return jsc_value_new_string(context, (*reply)->c_str());
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                           gpointer) {
  if (!MayReachTheWindow(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  auto* pageId = g_new(guint64, 1);
  *pageId = webkit_web_page_get_id(page);
  JSCValue* function = jsc_value_new_function_variadic(
      context, "jsToNative", G_CALLBACK(JsToNative), pageId, g_free, JSC_TYPE_VALUE);
  jsc_context_set_value(context, "jsToNative", function);
  g_object_unref(function);
  g_object_unref(context);
}

// The window learns that a page's document is ready (DOMContentLoaded) only from here.
void OnDocumentLoaded(WebKitWebPage* page, gpointer) {
  const char* uri = webkit_web_page_get_uri(page);
  WebKitUserMessage* message =
      webkit_user_message_new("document-ready", g_variant_new_string(uri ? uri : ""));
  webkit_web_page_send_message_to_view(page, message, nullptr, nullptr, nullptr);
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "document-loaded", G_CALLBACK(OnDocumentLoaded), nullptr);
}

}  // namespace

// The entry point's name is WebKit's.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* userData) {
  GVariant* data = const_cast<GVariant*>(userData);
  if (data && g_variant_is_of_type(data, G_VARIANT_TYPE("(sss)"))) {
    const char *socket = nullptr, *origin = nullptr, *errorPage = nullptr;
    g_variant_get(data, "(&s&s&s)", &socket, &origin, &errorPage);
    g_socket_path = socket;
    g_script_origin = origin;
    g_error_page = errorPage;
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
}
