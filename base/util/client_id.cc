#include "base/util/client_id.h"

#include <algorithm>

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
