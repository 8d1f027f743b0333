#include "ui/web/web_origin.h"

#include <glib.h>

#include <string>

namespace {

std::string Lower(const char* text) {
  std::string lower = text ? text : "";
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

int DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return -1;
}

}  // namespace

std::string WebOrigin(std::string_view url) {
  const std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return {};
  const std::string scheme = Lower(g_uri_get_scheme(uri));
  const std::string host = Lower(g_uri_get_host(uri));
  const int port = g_uri_get_port(uri);
  g_uri_unref(uri);
  if (scheme.empty() || host.empty()) return {};
  const bool literalV6 = host.find(':') != std::string::npos;
  std::string origin = scheme + "://" + (literalV6 ? "[" + host + "]" : host);
  if (port > 0 && port != DefaultPort(scheme)) origin += ":" + std::to_string(port);
  return origin;
}
