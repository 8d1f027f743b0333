#include "base/util/client_id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

NetworkAdapter Adapter(const char* name, AdapterType type, std::vector<std::uint8_t> address) {
  return NetworkAdapter{name, 0, type, std::move(address)};
}

const std::vector<std::uint8_t> kWired = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<std::uint8_t> kOther = {0xF0, 0xDE, 0xF1, 0x9A, 0xBC, 0x07};
const std::vector<std::uint8_t> kZero = {0, 0, 0, 0, 0, 0};

struct Case {
  const char* what;
  std::vector<NetworkAdapter> adapters;
  const char* id;  // empty: none found
};

TEST(GetClientIdTest, TakesTheFirstWiredAdapter) {
  const Case cases[] = {
      {"one wired adapter", {Adapter("eth0", AdapterType::kEthernet, kWired)}, "001A2B3C4D5E"},
      {"loopback and wireless passed over",
       {Adapter("lo", AdapterType::kLoopback, kOther),
        Adapter("wlan0", AdapterType::kWireless, kOther),
        Adapter("eth0", AdapterType::kEthernet, kWired)},
       "001A2B3C4D5E"},
      {"first of two wired adapters",
       {Adapter("eth0", AdapterType::kEthernet, kOther),
        Adapter("eth1", AdapterType::kEthernet, kWired)},
       "F0DEF19ABC07"},
      {"an all-zero address is passed over",
       {Adapter("eth0", AdapterType::kEthernet, kZero),
        Adapter("eth1", AdapterType::kEthernet, kWired)},
       "001A2B3C4D5E"},
      {"only a wireless adapter", {Adapter("wlan0", AdapterType::kWireless, kWired)}, ""},
      {"tunnels and other types", {Adapter("tun0", AdapterType::kOther, kWired)}, ""},
      {"a short address", {Adapter("eth0", AdapterType::kEthernet, {1, 2, 3})}, ""},
      {"longer addresses use their first six bytes",
       {Adapter("eth0", AdapterType::kEthernet, {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89})},
       "ABCDEF012345"},
      {"no adapters at all", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto adapters = c.adapters;
    EXPECT_EQ(GetClientId([&] { return adapters; }), c.id);
  }
}

}  // namespace
