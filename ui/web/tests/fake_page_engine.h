// An engine that only remembers what the page host asked of it, standing in
// for MSHTML in tests of the host's rules.
#pragma once

#include <string>
#include <vector>

#include "ui/web/page_engine.h"

struct FakePageEngine : IPageEngine {
  void Navigate(const std::string& url) override { navigations.push_back(url); }
  void OfferScriptBridge(const std::string& token) override { tokens.push_back(token); }

  std::vector<std::string> navigations;
  std::vector<std::string> tokens;
};
