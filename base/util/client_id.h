// The client id that names this machine in usage reports: the hardware address
// of its first wired Ethernet adapter as 12 upper-case hex digits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class AdapterType { kEthernet, kWireless, kLoopback, kOther };

struct NetworkAdapter {
  std::string name;
  unsigned index = 0;
  AdapterType type = AdapterType::kOther;
  std::vector<std::uint8_t> address;
};

using AdapterLister = std::function<std::vector<NetworkAdapter>()>;

// This machine's adapters with a hardware address, in interface-index order
// (on Windows in the order of the system's adapter list).
std::vector<NetworkAdapter> ListNetworkAdapters();

// The id of the first adapter in list order that is Ethernet, not loopback and
// whose first six address bytes are not all zero; empty when there is none.
std::string GetClientId(const AdapterLister& adapters = [] { return ListNetworkAdapters(); });
