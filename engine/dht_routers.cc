#include "engine/dht_routers.h"

#include <charconv>

#include "base/core/build_settings.h"
#include "engine/bt.h"

std::vector<std::pair<std::string, int>> ParseDhtRouters(std::string_view list) {
  std::vector<std::pair<std::string, int>> routers;
  while (!list.empty()) {
    std::size_t end = list.find(';');
    std::string_view entry = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    std::size_t colon = entry.rfind(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    int port = 0;
    std::string_view digits = entry.substr(colon + 1);
    auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || rest != digits.data() + digits.size() || port < 1 || port > 65535)
      continue;
    routers.emplace_back(std::string(entry.substr(0, colon)), port);
  }
  return routers;
}

void AddConfiguredDhtRouters(CBT& engine, std::string_view list) {
  for (const auto& [host, port] : ParseDhtRouters(list)) engine.AddDhtRouter(host.c_str(), port);
}

void AddConfiguredDhtRouters(CBT& engine) {
  AddConfiguredDhtRouters(engine, build_settings::kDhtRouters);
}
