// The adapter list of client_id.h as this platform reads it.
#pragma once

#include <filesystem>
#include <vector>

#include "base/util/client_id.h"

// Wireless adapters are told by their "wireless" or "phy80211" entry under
// sysClassNet.
std::vector<NetworkAdapter> ListNetworkAdapters(const std::filesystem::path& sysClassNet);
