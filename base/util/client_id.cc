#include "base/util/client_id.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>

#include <algorithm>

namespace {

AdapterType TypeOf(const sockaddr_ll& link, const std::filesystem::path& sysfs) {
  if (link.sll_hatype == ARPHRD_LOOPBACK) return AdapterType::kLoopback;
  if (link.sll_hatype != ARPHRD_ETHER) return AdapterType::kOther;
  // Wireless adapters present themselves as Ethernet to the packet layer.
  std::error_code ec;
  if (std::filesystem::exists(sysfs / "wireless", ec) ||
      std::filesystem::exists(sysfs / "phy80211", ec)) {
    return AdapterType::kWireless;
  }
  return AdapterType::kEthernet;
}

}  // namespace

std::vector<NetworkAdapter> ListNetworkAdapters(const std::filesystem::path& sysClassNet) {
  std::vector<NetworkAdapter> adapters;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return adapters;
  for (const ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || !it->ifa_name) continue;
    const auto& link = *reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    NetworkAdapter adapter;
    adapter.name = it->ifa_name;
    adapter.index = static_cast<unsigned>(link.sll_ifindex);
    adapter.type = TypeOf(link, sysClassNet / adapter.name);
    const std::size_t length = std::min<std::size_t>(link.sll_halen, sizeof(link.sll_addr));
    adapter.address.assign(link.sll_addr, link.sll_addr + length);
    adapters.push_back(std::move(adapter));
  }
  freeifaddrs(list);
  std::stable_sort(adapters.begin(), adapters.end(),
                   [](const auto& a, const auto& b) { return a.index < b.index; });
  return adapters;
}

std::string GetClientId(const AdapterLister& adapters) {
  for (const NetworkAdapter& adapter : adapters()) {
    if (adapter.type == AdapterType::kLoopback) continue;
    if (adapter.address.size() < 6) continue;
    const bool allZero = std::all_of(adapter.address.begin(), adapter.address.begin() + 6,
                                     [](std::uint8_t b) { return b == 0; });
    if (allZero || adapter.type != AdapterType::kEthernet) continue;

    std::string id;
    for (int i = 0; i < 6; ++i) {
      for (int nibble : {adapter.address[i] >> 4, adapter.address[i] & 0x0F}) {
        id.push_back(static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10));
      }
    }
    return id;
  }
  return {};
}
