// Values the web view control hands to its owner with the page events.
#pragma once

#include <string>

class CWkeWebkitUI;
// WebKitGTK's own name, declared here so that callers need not include webkit.
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(bugprone-reserved-identifier)

// A web view handle as the owner sees it.
using WkeWebView = WebKitWebView*;

// How a navigation was started; the numbers are the engine's own.
enum class WkeNavigationType : int {
  kLinkClicked = 0,
  kFormSubmitted = 1,
  kBackForward = 2,
  kReload = 3,
  kFormResubmitted = 4,
  kOther = 5,
};

// A page's request for a new window.
struct WkeNewViewInfo {
  WkeNavigationType navigationType = WkeNavigationType::kOther;
  std::string url;
  std::string target;  // the requested window name ("_blank", a name, or empty)
  int x = 0, y = 0, width = 0, height = 0;  // requested geometry, 0 where the page gave none
};

struct WkeDocumentReadyInfo {
  std::string url;
};

enum class WkeLoadingResult : int {
  kSucceeded = 0,
  kFailed = 1,
  kCanceled = 2,
};
