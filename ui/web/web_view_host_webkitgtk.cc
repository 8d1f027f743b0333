#include "ui/web/web_view_host_webkitgtk.h"

#include <cstring>

#include "base/log/log_file.h"
#include "ui/toolkit/skin_window.h"
#include "ui/toolkit/skin_window_gtk.h"
#include "ui/web/script_text.h"
#include "ui/web/web_context_webkitgtk.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view_registry_webkitgtk.h"

namespace {

std::string TextOf(const char* text) {
  return text ? std::string(text) : std::string();
}

// An answer whose Content-Disposition type is "attachment" asks to be saved.
bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* value =
      headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (!value) return false;
  std::string type(value, std::strcspn(value, ";"));
  const auto first = type.find_first_not_of(" \t");
  const auto last = type.find_last_not_of(" \t");
  type = first == std::string::npos ? std::string() : type.substr(first, last - first + 1);
  return g_ascii_strcasecmp(type.c_str(), "attachment") == 0;
}

WkeNewViewInfo NewViewInfoOf(WebKitNavigationAction* action) {
  WkeNewViewInfo info;
  info.navigationType =
      static_cast<WkeNavigationType>(webkit_navigation_action_get_navigation_type(action));
  if (WebKitURIRequest* request = webkit_navigation_action_get_request(action))
    info.url = TextOf(webkit_uri_request_get_uri(request));
  info.target = TextOf(webkit_navigation_action_get_frame_name(action));
  return info;
}

}  // namespace

CWebViewHost::CWebViewHost(CWkeWebkitUI* control) : control_(control), rules_(ErrorPageAddress()) {
  view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(WebEngineContext()));
  g_object_ref_sink(view_);
  RegisterWebView(view_, this);

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // Set before any load so that every request carries it.
  webkit_settings_set_user_agent(settings, kWebUserAgent);
  // The view is small and no GPU is assumed; software rendering also saves memory.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
  g_signal_connect(view_, "notify::uri", G_CALLBACK(OnUri), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "user-message-received", G_CALLBACK(OnUserMessage), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(view_, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), this);
}

CWebViewHost::~CWebViewHost() {
  UnregisterWebView(view_);
  WatchToplevel(nullptr);
  AttachTo(nullptr);
  g_signal_handlers_disconnect_by_data(view_, this);
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
}

std::unique_ptr<IWebViewHost> CreateWebViewHost(CWkeWebkitUI* control) {
  return std::make_unique<CWebViewHost>(control);
}

void CWebViewHost::SetPageURL(std::string_view url) {
  rules_.SetPageURL(url);
  LoadPage(rules_.PageURL());
}

void CWebViewHost::ReloadPage() {
  LoadPage(rules_.PageURL());
}

void CWebViewHost::LoadPage(std::string_view url) {
  // Two loads asked for back to back, before the first has started (the
  // window's set-up gives the address, then reloads), can both be lost in
  // WebKitGTK: no request, no event, an empty view. The same address asked
  // again before its load started is already on its way.
  if (unstartedLoad_ == url) return;
  unstartedLoad_ = std::string(url);
  rules_.LoadRequested();
  webkit_web_view_load_uri(view_, std::string(url).c_str());
}

void CWebViewHost::AddToWindow(toolkit::SkinWindow& window, toolkit::Control& anchor) {
  toolkit::AddNativeChild(window, anchor, GTK_WIDGET(view_));
}

void CWebViewHost::RemoveFromWindow(toolkit::SkinWindow& window) {
  toolkit::RemoveNativeChild(window, GTK_WIDGET(view_));
}

void CWebViewHost::AttachTo(GtkOverlay* overlay) {
  if (overlay == overlay_) return;
  GtkWidget* widget = GTK_WIDGET(view_);
  if (overlay_ && overlayPositionHandler_)
    g_signal_handler_disconnect(overlay_, overlayPositionHandler_);
  overlayPositionHandler_ = 0;
  if (GtkWidget* parent = gtk_widget_get_parent(widget))
    gtk_container_remove(GTK_CONTAINER(parent), widget);
  overlay_ = overlay;
  if (!overlay_) return;
  // Placed by allocation, not by margins: WebKit misplaces wheel events over a
  // view whose margins offset it inside the overlay's child window.
  overlayPositionHandler_ =
      g_signal_connect(overlay_, "get-child-position", G_CALLBACK(OnChildPosition), this);
  gtk_overlay_add_overlay(overlay_, widget);
  gtk_widget_set_visible(widget, rect_.width > 0 && rect_.height > 0);
}

void CWebViewHost::SetRect(int left, int top, int right, int bottom) {
  rect_ = GdkRectangle{left, top, right - left, bottom - top};
  GtkWidget* widget = GTK_WIDGET(view_);
  if (!overlay_) return;
  gtk_widget_set_visible(widget, rect_.width > 0 && rect_.height > 0);
  gtk_widget_queue_resize(widget);
}

gboolean CWebViewHost::OnChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation,
                                       gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (child != GTK_WIDGET(self->view_)) return FALSE;
  *allocation = self->rect_;
  return TRUE;
}

void CWebViewHost::SetName(const std::string& name) {
  gtk_widget_set_name(GTK_WIDGET(view_), name.c_str());
}

web_bridge::Reply CWebViewHost::HandleScriptCall(const std::string& methodText,
                                                 const std::string& argumentText) {
  const std::string method = web_bridge::ScriptText(methodText);
  const std::string argument = web_bridge::ScriptText(argumentText);

  if (method == "refresh") {
    LoadPage(rules_.LastPageURL());
    return std::nullopt;
  }
  if (!owner_) return std::nullopt;
  return owner_->OnJsToNative(control_, method, argument);
}

void CWebViewHost::OnTitle(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (self->owner_)
    self->owner_->OnTitleChanged(self->control_, TextOf(webkit_web_view_get_title(view)));
}

void CWebViewHost::OnUri(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (self->owner_)
    self->owner_->OnURLChanged(self->control_, TextOf(webkit_web_view_get_uri(view)));
}

gboolean CWebViewHost::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const auto kind =
          static_cast<WkeNavigationType>(webkit_navigation_action_get_navigation_type(action));
      const WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      const std::string url =
          TextOf(webkit_uri_request_get_uri(const_cast<WebKitURIRequest*>(request)));
      const bool proceed =
          self->owner_ ? self->owner_->OnNavigation(self->control_, kind, url) : true;
      if (proceed) {
        webkit_policy_decision_use(decision);
      } else {
        // A refused load never starts; asking for it again must go through.
        if (self->unstartedLoad_ == url) self->unstartedLoad_.reset();
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // Let it through to "create", where the owner decides for links and scripts alike.
      webkit_policy_decision_use(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      // The view shows pages; it never saves files, whatever the server asks
      // for (WebKit's own answer to an attachment is a download).
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
      if (IsAttachment(webkit_response_policy_decision_get_response(response))) {
        CLogFile::Instance().Write("web view: refused to save %s (attachment)\r\n",
                                   webkit_uri_request_get_uri(request));
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      if (webkit_response_policy_decision_is_mime_type_supported(response)) {
        webkit_policy_decision_use(decision);
        return TRUE;
      }
      CLogFile::Instance().Write("web view: not showing %s (no viewer for its type)\r\n",
                                 webkit_uri_request_get_uri(request));
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

GtkWidget* CWebViewHost::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (!self->owner_) return nullptr;
  const WkeNewViewInfo info = NewViewInfoOf(action);
  WkeWebView view = self->owner_->OnCreateView(self->control_, &info);
  return view ? GTK_WIDGET(view) : nullptr;
}

void CWebViewHost::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  self->unstartedLoad_.reset();
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      self->rules_.LoadStarted(TextOf(webkit_web_view_get_uri(view)));
      break;
    case WEBKIT_LOAD_REDIRECTED:
      break;
    case WEBKIT_LOAD_COMMITTED:
      // Recorded once the main frame has really moved (subframes never count);
      // a failed address is recorded where the failure is handled.
      self->rules_.Committed(TextOf(webkit_web_view_get_uri(view)));
      break;
    case WEBKIT_LOAD_FINISHED:
      // A failed load has been reported already; its FINISHED follows at once.
      if (!self->rules_.FinishedWell()) break;
      self->ReportFinished(webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : "",
                           WkeLoadingResult::kSucceeded, "");
      break;
  }
}

gboolean CWebViewHost::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                    gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  self->unstartedLoad_.reset();
  const std::string failed = uri ? uri : "";
  const std::string reason = error && error->message ? error->message : "";
  // Refused by the engine (an address it cannot show, a file it will not
  // save) or replaced by a newer load: the view keeps what it shows, and such
  // an address must never become the page that "refresh" goes back to.
  const bool canceled =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      (error && error->domain == WEBKIT_POLICY_ERROR);
  if (canceled) {
    self->rules_.Canceled();
    self->ReportFinished(failed, WkeLoadingResult::kCanceled, reason);
    return TRUE;
  }
  CLogFile::Instance().Write("web view: loading %s failed: %s\r\n", failed.c_str(), reason.c_str());
  if (const std::optional<std::string> errorPage = self->rules_.Failed(failed)) {
    self->LoadPage(*errorPage);
    self->rules_.ErrorPageRequested();
  }
  self->ReportFinished(failed, WkeLoadingResult::kFailed, reason);
  return TRUE;
}

void CWebViewHost::ReportFinished(const std::string& url, WkeLoadingResult result,
                                  const std::string& reason) {
  if (owner_) owner_->OnLoadingFinish(control_, url, result, reason);
}

gboolean CWebViewHost::OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (g_strcmp0(webkit_user_message_get_name(message), "document-ready") != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  WkeDocumentReadyInfo info;
  if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING))
    info.url = TextOf(g_variant_get_string(parameters, nullptr));
  if (self->owner_) self->owner_->OnDocumentReady(self->control_, &info);
  return TRUE;
}

gboolean CWebViewHost::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                     WebKitHitTestResult*, gpointer) {
  // The page is part of the window's face: no browser menu on right click.
  return TRUE;
}

void CWebViewHost::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  self->unstartedLoad_.reset();
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const std::optional<std::string> page = self->rules_.ProcessEnded(CWebPageRules::Clock::now());
  if (!page) {
    CLogFile::Instance().Write(
        "web view: web process ended again (reason %d), page not reloaded\r\n",
        static_cast<int>(reason));
    return;
  }
  CLogFile::Instance().Write("web view: web process ended (reason %d), reloading %s\r\n",
                             static_cast<int>(reason), page->c_str());
  self->LoadPage(*page);
}

void CWebViewHost::OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  self->WatchToplevel(gtk_widget_is_toplevel(toplevel) ? toplevel : nullptr);
}

void CWebViewHost::WatchToplevel(GtkWidget* toplevel) {
  if (toplevel == toplevel_) return;
  if (toplevel_) {
    g_signal_handler_disconnect(toplevel_, toplevelFocusHandler_);
    g_object_remove_weak_pointer(G_OBJECT(toplevel_), reinterpret_cast<gpointer*>(&toplevel_));
  }
  toplevelFocusHandler_ = 0;
  toplevel_ = toplevel;
  if (!toplevel_) return;
  // The window may go first; the weak pointer then clears itself.
  g_object_add_weak_pointer(G_OBJECT(toplevel_), reinterpret_cast<gpointer*>(&toplevel_));
  toplevelFocusHandler_ = g_signal_connect(toplevel_, "focus", G_CALLBACK(OnToplevelFocus), this);
}

gboolean CWebViewHost::OnToplevelFocus(GtkWidget* toplevel, GtkDirectionType direction,
                                       gpointer data) {
  auto* self = static_cast<CWebViewHost*>(data);
  if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) return FALSE;
  // While the page has the keyboard, Tab walks the page's own elements only.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
  GtkWidget* view = GTK_WIDGET(self->view_);
  return focus && (focus == view || gtk_widget_is_ancestor(focus, view));
}
