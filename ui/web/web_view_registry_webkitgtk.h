// Every live web view of the process, so that a script call, which knows only
// the page it came from, finds its control.
#pragma once

#include <cstdint>

typedef struct _WebKitWebView WebKitWebView;
class CWebViewHost;

void RegisterWebView(WebKitWebView* view, CWebViewHost* host);
void UnregisterWebView(WebKitWebView* view);
CWebViewHost* FindWebView(WebKitWebView* view);
// The host whose view shows the page with this web process page id, or null.
CWebViewHost* FindWebViewByPageId(std::uint64_t pageId);
