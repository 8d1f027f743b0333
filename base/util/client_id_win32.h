// The adapter list of client_id.h as the IP helper gives it (GetAdaptersInfo),
// in the helper's own list order, which the client id follows.
#pragma once

// winnt.h declares an enumerator AdapterType in the global namespace, which
// would clash with the enum of client_id.h: it takes another name here. So
// this header comes before any other that brings in windows.h.
// winsock2.h comes before windows.h, and iphlpapi.h after both.
// clang-format off
#define AdapterType Win32ServiceNodeAdapterType  // NOLINT(readability-identifier-naming)
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#undef AdapterType
// clang-format on

#include <vector>

#include "base/util/client_id.h"

// The records of the list that starts at first, in list order: Ethernet (6),
// loopback (24) and IEEE 802.11 (71) keep their kinds; every other type, a
// tunnel or a dial-up line, is "other".
std::vector<NetworkAdapter> AdaptersFromInfo(const IP_ADAPTER_INFO* first);
