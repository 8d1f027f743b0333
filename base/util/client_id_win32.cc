#include "base/util/client_id_win32.h"

#include <algorithm>
#include <memory>

namespace {

AdapterType TypeOf(UINT type) {
  switch (type) {
    case MIB_IF_TYPE_ETHERNET:
      return AdapterType::kEthernet;
    case MIB_IF_TYPE_LOOPBACK:
      return AdapterType::kLoopback;
    case IF_TYPE_IEEE80211:
      return AdapterType::kWireless;
    default:
      return AdapterType::kOther;
  }
}

struct HeapBlock {
  void operator()(void* block) const { ::HeapFree(::GetProcessHeap(), 0, block); }
};

}  // namespace

std::vector<NetworkAdapter> AdaptersFromInfo(const IP_ADAPTER_INFO* first) {
  std::vector<NetworkAdapter> adapters;
  for (const IP_ADAPTER_INFO* record = first; record; record = record->Next) {
    NetworkAdapter adapter;
    adapter.name = record->AdapterName;  // a GUID in braces: ASCII
    adapter.index = record->Index;
    adapter.type = TypeOf(record->Type);
    const std::size_t length =
        std::min<std::size_t>(record->AddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    adapter.address.assign(record->Address, record->Address + length);
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

std::vector<NetworkAdapter> ListNetworkAdapters() {
  // First the size; any other answer than "too small" (no adapters at all,
  // for one) means no list.
  ULONG size = 0;
  if (::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return {};
  const std::unique_ptr<void, HeapBlock> block(::HeapAlloc(::GetProcessHeap(), 0, size));
  if (!block) return {};
  auto* first = static_cast<IP_ADAPTER_INFO*>(block.get());
  if (::GetAdaptersInfo(first, &size) != ERROR_SUCCESS) return {};
  return AdaptersFromInfo(first);
}
