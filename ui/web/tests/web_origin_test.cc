#include "ui/web/web_origin.h"

#include <gtest/gtest.h>

namespace {

TEST(WebOriginTest, SchemeHostAndAnyPortButTheDefault) {
  const struct {
    const char* url;
    const char* origin;
  } cases[] = {
      {"http://127.0.0.1:18082/", "http://127.0.0.1:18082"},
      {"http://www.kestrane.example/launcher/", "http://www.kestrane.example"},
      {"HTTP://WWW.Kestrane.Example:80/a?b#c", "http://www.kestrane.example"},
      {"https://a.example:443/", "https://a.example"},
      {"https://a.example:8443/", "https://a.example:8443"},
      {"http://a.example:443/", "http://a.example:443"},
      {"http://user:secret@a.example/", "http://a.example"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      // A host that merely starts like the publisher's is another host.
      {"http://127.0.0.1.evil.example:18082/", "http://127.0.0.1.evil.example:18082"},
      {"http://127.0.0.1:18082.evil.example/", ""},
      {"file:///opt/kestrane/error.html", ""},
      {"about:blank", ""},
      {"data:text/html,hi", ""},
      {"", ""},
      {"not a url", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebOrigin(c.url), c.origin) << c.url;
}

}  // namespace
