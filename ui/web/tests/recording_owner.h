// An owner that behaves like the main window and remembers every event.
#pragma once

#include <string>
#include <vector>

#include "ui/web/wke_browser_owner.h"

struct RecordingOwner : CWkeBrowserOwner {
  struct Finish {
    std::wstring url;
    WkeLoadingResult result;
    std::wstring reason;
  };
  struct ScriptCall {
    std::wstring method;
    std::wstring argument;
  };

  void OnTitleChanged(CWkeWebkitUI* control, const std::wstring& title) override {
    sources.push_back(control);
    titles.push_back(title);
  }
  void OnURLChanged(CWkeWebkitUI*, const std::wstring& url) override { urls.push_back(url); }
  bool OnNavigation(CWkeWebkitUI* control, WkeNavigationType type,
                    const std::wstring& url) override {
    navigations.push_back(url);
    if (!blocked.empty() && url.find(blocked) != std::wstring::npos) return false;
    return CWkeBrowserOwner::OnNavigation(control, type, url);
  }
  WkeWebView OnCreateView(CWkeWebkitUI* control, const WkeNewViewInfo* info) override {
    new_views.push_back(*info);
    return CWkeBrowserOwner::OnCreateView(control, info);
  }
  void OnDocumentReady(CWkeWebkitUI*, const WkeDocumentReadyInfo* info) override {
    ready.push_back(info->url);
  }
  void OnLoadingFinish(CWkeWebkitUI*, const std::wstring& url, WkeLoadingResult result,
                       const std::wstring& reason) override {
    finishes.push_back({url, result, reason});
  }
  std::optional<std::wstring> OnJsToNative(CWkeWebkitUI* control, const std::wstring& method,
                                           const std::wstring& argument) override {
    calls.push_back({method, argument});
    if (method == L"undefined") return std::nullopt;
    if (method == L"echo") return L"回声:" + argument;
    return CWkeBrowserOwner::OnJsToNative(control, method, argument);
  }

  int CountFinishes(WkeLoadingResult result) const {
    int count = 0;
    for (const auto& finish : finishes) count += finish.result == result;
    return count;
  }

  std::wstring blocked;  // navigations to addresses containing this are refused
  std::vector<CWkeWebkitUI*> sources;
  std::vector<std::wstring> titles, urls, navigations, ready;
  std::vector<WkeNewViewInfo> new_views;
  std::vector<Finish> finishes;
  std::vector<ScriptCall> calls;
};
