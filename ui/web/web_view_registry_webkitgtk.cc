#include "ui/web/web_view_registry_webkitgtk.h"

#include <webkit2/webkit2.h>

#include <map>

namespace {

std::map<WebKitWebView*, CWebViewHost*>& Registry() {
  static std::map<WebKitWebView*, CWebViewHost*> registry;
  return registry;
}

}  // namespace

void RegisterWebView(WebKitWebView* view, CWebViewHost* host) {
  Registry()[view] = host;
}

void UnregisterWebView(WebKitWebView* view) {
  Registry().erase(view);
}

CWebViewHost* FindWebView(WebKitWebView* view) {
  auto found = Registry().find(view);
  return found == Registry().end() ? nullptr : found->second;
}

CWebViewHost* FindWebViewByPageId(std::uint64_t pageId) {
  // The page id is asked for at call time: a view gets a new page after its web
  // process was replaced.
  for (const auto& [view, host] : Registry())
    if (webkit_web_view_get_page_id(view) == pageId) return host;
  return nullptr;
}
