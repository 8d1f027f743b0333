// The web view host over WebKitGTK: one WebKitWebView, placed by allocation
// as a child of the GtkOverlay that a skinned window keeps for its native
// children.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/web/bridge_protocol.h"
#include "ui/web/web_page_rules.h"
#include "ui/web/web_view_host.h"

class CWebViewHost : public IWebViewHost {
 public:
  // control is what the owner's events name as their source.
  explicit CWebViewHost(CWkeWebkitUI* control);
  ~CWebViewHost() override;
  CWebViewHost(const CWebViewHost&) = delete;
  CWebViewHost& operator=(const CWebViewHost&) = delete;

  WkeWebView View() const override { return view_; }
  CWkeWebkitUI* Control() const { return control_; }

  void SetOwner(IWkeCallback* owner) override { owner_ = owner; }
  IWkeCallback* Owner() const { return owner_; }

  void SetPageURL(std::string_view url) override;
  void ReloadPage() override;
  void LoadPage(std::string_view url) override;

  const std::string& PageURL() const override { return rules_.PageURL(); }
  const std::string& LastPageURL() const override { return rules_.LastPageURL(); }
  const std::string& ErrorPageURL() const override { return rules_.ErrorPageURL(); }
  // Where the error page is taken from when not from beside the executable.
  void SetErrorPageURL(std::string url) { rules_.SetErrorPageURL(std::move(url)); }

  void AddToWindow(toolkit::SkinWindow& window, toolkit::Control& anchor) override;
  void RemoveFromWindow(toolkit::SkinWindow& window) override;
  void SetName(const std::string& name) override;

  // Places the view into overlay (the window's layer for native children);
  // null takes it out of any window.
  void AttachTo(GtkOverlay* overlay);
  // The control's rectangle in the overlay's coordinates.
  void SetRect(int left, int top, int right, int bottom);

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

  void ReportFinished(const std::string& url, WkeLoadingResult result, const std::string& reason);
  void WatchToplevel(GtkWidget* toplevel);

  CWkeWebkitUI* control_;
  IWkeCallback* owner_ = nullptr;
  CWebPageRules rules_;
  WebKitWebView* view_ = nullptr;
  GtkOverlay* overlay_ = nullptr;
  gulong overlayPositionHandler_ = 0;
  GdkRectangle rect_{0, 0, 0, 0};
  GtkWidget* toplevel_ = nullptr;
  gulong toplevelFocusHandler_ = 0;
  // The address asked for whose load has not started yet, if any.
  std::optional<std::string> unstartedLoad_;
};
