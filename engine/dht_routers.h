// The DHT bootstrap routers of the build ("host:port;host:port", empty in the
// loopback profile), handed to the engine as the torrent thread starts.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CBT;

// The host and port pairs of list, in order; entries without a host or with a
// port outside 1..65535 are skipped.
std::vector<std::pair<std::string, int>> ParseDhtRouters(std::string_view list);

// Registers every router of list (by default the build's) with the engine.
void AddConfiguredDhtRouters(CBT& engine, std::string_view list);
void AddConfiguredDhtRouters(CBT& engine);
