#include "engine/dht_routers.h"

#include <gtest/gtest.h>

#include "base/core/build_settings.h"

namespace {

using Routers = std::vector<std::pair<std::string, int>>;

TEST(DhtRouters, ListIsSplitIntoHostsAndPortsInOrder) {
  struct Case {
    const char* list;
    Routers expected;
  } cases[] = {
      {"", {}},
      {"router.a.example:6881", {{"router.a.example", 6881}}},
      {"a.example:6881;b.example:6882;c.example:1",
       {{"a.example", 6881}, {"b.example", 6882}, {"c.example", 1}}},
      // Broken entries are skipped, the rest kept.
      {"nohost;:6881;a.example:;b.example:0;c.example:65536;d.example:12x;e.example:65535",
       {{"e.example", 65535}}},
      {";;a.example:6881;", {{"a.example", 6881}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDhtRouters(c.list), c.expected) << c.list;
}

TEST(DhtRouters, BuildListMatchesTheProfile) {
  Routers routers = ParseDhtRouters(build_settings::kDhtRouters);
  if (build_settings::kLoopbackProfile)
    EXPECT_TRUE(routers.empty());
  else
    EXPECT_EQ(routers.size(), 4u);
}

}  // namespace
