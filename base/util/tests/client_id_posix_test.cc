#include "base/util/client_id_posix.h"

#include <gtest/gtest.h>

#include "base/util/client_id.h"
#include "tests/support/sandbox.h"

namespace {

TEST(ListNetworkAdaptersTest, FindsLoopbackAndKeepsIndexOrder) {
  const auto adapters = ListNetworkAdapters();
  ASSERT_FALSE(adapters.empty());
  bool sawLoopback = false;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    if (adapters[i].type == AdapterType::kLoopback) sawLoopback = true;
    if (i > 0) {
      EXPECT_LE(adapters[i - 1].index, adapters[i].index);
    }
  }
  EXPECT_TRUE(sawLoopback);
  // Whatever the machine has, an id is either empty or 12 upper-case hex digits.
  const std::string id = GetClientId();
  EXPECT_TRUE(id.empty() ||
              (id.size() == 12 && id.find_first_not_of("0123456789ABCDEF") == std::string::npos))
      << id;
}

TEST(ListNetworkAdaptersTest, WirelessIsToldBySysfs) {
  // The sysfs folder is only consulted for Ethernet-type adapters: a fake
  // folder that marks every adapter wireless leaves no Ethernet behind.
  const auto sandbox = testing_support::MakeTempFolder("net");
  for (const auto& adapter : ListNetworkAdapters()) {
    std::filesystem::create_directories(sandbox / adapter.name / "wireless");
  }
  for (const auto& adapter : ListNetworkAdapters(sandbox)) {
    EXPECT_NE(adapter.type, AdapterType::kEthernet) << adapter.name;
  }
  testing_support::RemoveTree(sandbox);
}

}  // namespace
