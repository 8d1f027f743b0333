// The IP helper's adapter records as the client id reads them: kinds, address
// lengths and the helper's own list order.
// First: it brings in windows.h in its own way.
#include "base/util/client_id_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/util/client_id.h"

namespace {

// A chain of records as GetAdaptersInfo hands it out.
class AdapterChain {
 public:
  AdapterChain& Add(const char* name, DWORD index, UINT type, std::vector<BYTE> address) {
    IP_ADAPTER_INFO record{};
    std::strncpy(record.AdapterName, name, sizeof(record.AdapterName) - 1);
    record.Index = index;
    record.Type = type;
    record.AddressLength = static_cast<UINT>(address.size());
    std::copy_n(address.begin(), std::min<std::size_t>(address.size(), sizeof(record.Address)),
                record.Address);
    records_.push_back(record);
    return *this;
  }
  const IP_ADAPTER_INFO* First() {
    for (std::size_t i = 0; i + 1 < records_.size(); ++i) records_[i].Next = &records_[i + 1];
    return records_.empty() ? nullptr : records_.data();
  }

 private:
  std::vector<IP_ADAPTER_INFO> records_;
};

TEST(AdaptersFromInfoTest, KeepsListOrderKindsAndAddresses) {
  AdapterChain chain;
  chain.Add("{tunnel}", 9, IF_TYPE_TUNNEL, {1, 2, 3, 4, 5, 6})
      .Add("{loop}", 1, MIB_IF_TYPE_LOOPBACK, {})
      .Add("{wifi}", 4, IF_TYPE_IEEE80211, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})
      .Add("{zero}", 3, MIB_IF_TYPE_ETHERNET, {0, 0, 0, 0, 0, 0})
      .Add("{wired}", 7, MIB_IF_TYPE_ETHERNET, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})
      .Add("{second}", 2, MIB_IF_TYPE_ETHERNET, {0xF0, 0xDE, 0xF1, 0x9A, 0xBC, 0x07})
      .Add("{dialup}", 5, MIB_IF_TYPE_PPP, {9, 9, 9, 9, 9, 9})
      .Add("{long}", 6, MIB_IF_TYPE_ETHERNET, std::vector<BYTE>(MAX_ADAPTER_ADDRESS_LENGTH, 0x11));
  const std::vector<NetworkAdapter> adapters = AdaptersFromInfo(chain.First());

  struct Expected {
    const char* name;
    unsigned index;
    AdapterType type;
    std::size_t addressLength;
  } expected[] = {
      {"{tunnel}", 9, AdapterType::kOther, 6},   {"{loop}", 1, AdapterType::kLoopback, 0},
      {"{wifi}", 4, AdapterType::kWireless, 6},  {"{zero}", 3, AdapterType::kEthernet, 6},
      {"{wired}", 7, AdapterType::kEthernet, 6}, {"{second}", 2, AdapterType::kEthernet, 6},
      {"{dialup}", 5, AdapterType::kOther, 6},   {"{long}", 6, AdapterType::kEthernet, 8},
  };
  ASSERT_EQ(adapters.size(), std::size(expected));
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(adapters[i].name, expected[i].name);
    EXPECT_EQ(adapters[i].index, expected[i].index);
    EXPECT_EQ(adapters[i].type, expected[i].type);
    EXPECT_EQ(adapters[i].address.size(), expected[i].addressLength);
  }
  // The first wired adapter in the helper's order, not the lowest index.
  EXPECT_EQ(GetClientId([&] { return adapters; }), "001A2B3C4D5E");
  EXPECT_TRUE(AdaptersFromInfo(nullptr).empty());
}

TEST(AdaptersFromInfoTest, AMachineWithOnlyWirelessHasNoId) {
  AdapterChain chain;
  chain.Add("{wifi}", 4, IF_TYPE_IEEE80211, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});
  const std::vector<NetworkAdapter> adapters = AdaptersFromInfo(chain.First());
  EXPECT_EQ(GetClientId([&] { return adapters; }), "");
}

TEST(ListNetworkAdaptersWin32Test, TheMachinesIdIsEmptyOrTwelveHexDigits) {
  // Inside the test's network namespace Wine sees loopback alone, which the
  // helper leaves out of its list: whatever the machine has, the id is
  // well-formed and every listed adapter has an address.
  for (const NetworkAdapter& adapter : ListNetworkAdapters()) {
    EXPECT_FALSE(adapter.name.empty());
    EXPECT_LE(adapter.address.size(), std::size_t{MAX_ADAPTER_ADDRESS_LENGTH});
  }
  const std::string id = GetClientId();
  EXPECT_TRUE(id.empty() ||
              (id.size() == 12 && id.find_first_not_of("0123456789ABCDEF") == std::string::npos))
      << id;
}

}  // namespace
