// An owner that behaves like the main window and remembers every event.
#pragma once

#include <string>
#include <vector>

#include "ui/web/wke_browser_owner.h"

struct RecordingOwner : CWkeBrowserOwner {
  struct Finish {
    std::string url;
    WkeLoadingResult result;
    std::string reason;
  };
  struct ScriptCall {
    std::string method;
    std::string argument;
  };

  void OnTitleChanged(CWkeWebkitUI* control, const std::string& title) override {
    sources.push_back(control);
    titles.push_back(title);
  }
  void OnURLChanged(CWkeWebkitUI*, const std::string& url) override { urls.push_back(url); }
  bool OnNavigation(CWkeWebkitUI* control, WkeNavigationType type,
                    const std::string& url) override {
    navigations.push_back(url);
    if (!blocked.empty() && url.find(blocked) != std::string::npos) return false;
    return CWkeBrowserOwner::OnNavigation(control, type, url);
  }
  WkeWebView OnCreateView(CWkeWebkitUI* control, const WkeNewViewInfo* info) override {
    new_views.push_back(*info);
    return CWkeBrowserOwner::OnCreateView(control, info);
  }
  void OnDocumentReady(CWkeWebkitUI*, const WkeDocumentReadyInfo* info) override {
    ready.push_back(info->url);
  }
  void OnLoadingFinish(CWkeWebkitUI*, const std::string& url, WkeLoadingResult result,
                       const std::string& reason) override {
    finishes.push_back({url, result, reason});
  }
  std::optional<std::string> OnJsToNative(CWkeWebkitUI* control, const std::string& method,
                                          const std::string& argument) override {
    calls.push_back({method, argument});
    if (method == "undefined") return std::nullopt;
    if (method == "echo") return "回声:" + argument;
    return CWkeBrowserOwner::OnJsToNative(control, method, argument);
  }

  int CountFinishes(WkeLoadingResult result) const {
    int count = 0;
    for (const auto& finish : finishes) count += finish.result == result;
    return count;
  }

  std::string blocked;  // navigations to addresses containing this are refused
  std::vector<CWkeWebkitUI*> sources;
  std::vector<std::string> titles, urls, navigations, ready;
  std::vector<WkeNewViewInfo> new_views;
  std::vector<Finish> finishes;
  std::vector<ScriptCall> calls;
};
