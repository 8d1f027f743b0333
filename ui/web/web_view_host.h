// What the web control needs of the engine that shows its page: one view with
// the page rules of the control (the three page addresses, the error page
// after a failed load, the owner's page events and the answers to the page's
// jsToNative calls), placed as a native child of the control's window. Each
// web engine supplies one through CreateWebViewHost. Used on the window thread
// only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/web/wke_callback.h"

namespace toolkit {
class Control;
class SkinWindow;
}  // namespace toolkit

class IWebViewHost {
 public:
  virtual ~IWebViewHost() = default;

  virtual WkeWebView View() const = 0;
  virtual void SetOwner(IWkeCallback* owner) = 0;

  virtual void SetPageURL(std::string_view url) = 0;
  virtual void ReloadPage() = 0;
  // Starts loading url; the result arrives through the owner's events.
  virtual void LoadPage(std::string_view url) = 0;

  virtual const std::string& PageURL() const = 0;
  virtual const std::string& LastPageURL() const = 0;
  virtual const std::string& ErrorPageURL() const = 0;

  // Shows the view in window over anchor's rectangle, and takes it out again.
  virtual void AddToWindow(toolkit::SkinWindow& window, toolkit::Control& anchor) = 0;
  virtual void RemoveFromWindow(toolkit::SkinWindow& window) = 0;
  virtual void SetName(const std::string& name) = 0;
};

// control is what the owner's events name as their source.
std::unique_ptr<IWebViewHost> CreateWebViewHost(CWkeWebkitUI* control);
