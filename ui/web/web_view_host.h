// One WebKit web view with the page rules of the web control: the three page
// addresses, the error page after a failed load, the owner's page events and the
// answers to the page's jsToNative calls. Placement is a native child of a
// GtkOverlay at the control's rectangle. Used on the GTK thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "ui/web/bridge_protocol.h"
#include "ui/web/wke_callback.h"

class CWebViewHost {
 public:
  // control is what the owner's events name as their source.
  explicit CWebViewHost(CWkeWebkitUI* control);
  ~CWebViewHost();
  CWebViewHost(const CWebViewHost&) = delete;
  CWebViewHost& operator=(const CWebViewHost&) = delete;

  WebKitWebView* View() const { return view_; }
  CWkeWebkitUI* Control() const { return control_; }

  void SetOwner(IWkeCallback* owner) { owner_ = owner; }
  IWkeCallback* Owner() const { return owner_; }

  void SetPageURL(std::wstring_view url);
  void ReloadPage();
  // Starts loading url; the result arrives through the owner's events.
  void LoadPage(std::wstring_view url);

  const std::wstring& PageURL() const { return page_url_; }
  const std::wstring& LastPageURL() const { return last_page_url_; }
  const std::wstring& ErrorPageURL() const { return error_page_url_; }
  // Where the error page is taken from when not from beside the executable.
  void SetErrorPageURL(std::wstring url) { error_page_url_ = std::move(url); }

  // Places the view into overlay (the window's layer for native children);
  // null takes it out of any window.
  void AttachTo(GtkOverlay* overlay);
  // The control's rectangle in the overlay's coordinates.
  void SetRect(int left, int top, int right, int bottom);
  void SetName(const std::string& name);

  // Answer to the page's jsToNative(method, argument), both already known to be strings.
  web_bridge::Reply HandleScriptCall(const std::string& method, const std::string& argument);

 private:
  static void OnTitle(WebKitWebView*, GParamSpec*, gpointer self);
  static void OnUri(WebKitWebView*, GParamSpec*, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                 gpointer self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer self);
  static gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage*, gpointer self);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                gpointer);
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer self);
  static void OnHierarchyChanged(GtkWidget*, GtkWidget* previous, gpointer self);
  static gboolean OnToplevelFocus(GtkWidget*, GtkDirectionType, gpointer self);
  static gboolean OnChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation,
                                  gpointer self);

  void RecordPageAddress();
  void ReportFinished(const std::string& url, WkeLoadingResult result, const std::string& reason);
  void WatchToplevel(GtkWidget* toplevel);

  CWkeWebkitUI* control_;
  IWkeCallback* owner_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkOverlay* overlay_ = nullptr;
  gulong overlay_position_handler_ = 0;
  GdkRectangle rect_{0, 0, 0, 0};
  GtkWidget* toplevel_ = nullptr;
  gulong toplevel_focus_handler_ = 0;

  std::wstring page_url_;
  std::wstring last_page_url_;
  std::wstring error_page_url_;

  // The current load has failed and been reported; its FINISHED is not a success.
  bool load_failed_ = false;
  // The load in progress is the error page shown after a failure.
  bool error_page_loading_ = false;
  // Recent web process restarts, to stop reloading a page that keeps killing it.
  std::deque<std::chrono::steady_clock::time_point> restarts_;
};
