// The web control's page rules over an engine that reports frame by frame
// (MSHTML): which page is shown and gone back to, the error page after a
// failed main-frame load, the owner's events, the page's jsToNative (main
// frame, the publisher's origin or the local error page only), no new window
// and no saved file. Engine-free, so a fake engine drives it in tests. Window
// thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/web/bridge_protocol.h"
#include "ui/web/page_engine.h"
#include "ui/web/web_page_rules.h"
#include "ui/web/wke_callback.h"

class CPageHost {
 public:
  // control is what the owner's events name as their source; scriptOrigin is
  // the one origin whose main-frame documents get jsToNative.
  CPageHost(CWkeWebkitUI* control, IPageEngine& engine, std::string errorPageURL,
            std::string scriptOrigin);

  void SetOwner(IWkeCallback* owner) { owner_ = owner; }
  IWkeCallback* Owner() const { return owner_; }

  void SetPageURL(std::string_view url);
  void ReloadPage();
  void LoadPage(std::string_view url);

  const std::string& PageURL() const { return rules_.PageURL(); }
  const std::string& LastPageURL() const { return rules_.LastPageURL(); }
  const std::string& ErrorPageURL() const { return rules_.ErrorPageURL(); }

  // ---- the engine's events; mainFrame is false for any subframe ----
  // About to navigate: true lets it proceed.
  bool BeforeNavigate(const std::string& url, bool mainFrame);
  // The frame has moved to url.
  void NavigateComplete(const std::string& url, bool mainFrame);
  // The frame's document at url is loaded.
  void DocumentComplete(const std::string& url, bool mainFrame);
  // Loading url failed with the engine's status: true cancels the engine's own
  // error page (the main frame shows ours instead).
  bool NavigateError(const std::string& url, bool mainFrame, long status);
  // The page asks for a new window for url (userInitiated: a followed link).
  // Always true: cancel, no second view ever exists here.
  bool NewWindow(const std::string& url, bool userInitiated);
  // The engine is about to save what url answered instead of showing it:
  // true refuses (always: nothing a page does saves a file).
  bool Download(const std::string& url);
  void TitleChanged(const std::string& title);

  // The page's jsToNative: token as offered, then the call's arguments
  // (nullopt for any that is not a string). Undefined unless the token is the
  // current document's and there are exactly two strings.
  web_bridge::Reply ScriptCall(std::string_view token,
                               const std::vector<std::optional<std::string>>& arguments);

  // Whether the main frame's document has jsToNative now.
  bool ScriptBridgeOffered() const { return !token_.empty(); }

 private:
  bool IsErrorPage(std::string_view url) const;
  bool MayUseScript(const std::string& url) const;
  void Report(const std::string& url, WkeLoadingResult result, const std::string& reason);

  CWkeWebkitUI* control_;
  IPageEngine& engine_;
  IWkeCallback* owner_ = nullptr;
  CWebPageRules rules_;
  std::string scriptOrigin_;
  // The main frame's address since its last move; a document completing at
  // another address belongs to a load that is over.
  std::string committed_;
  // What the current document's jsToNative carries; empty while it has none.
  std::string token_;
};
