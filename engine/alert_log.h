// Log lines for the alerts the engine only records (trackers, peers, port
// mapping, DHT, save failures, resumes, failed pieces and banned peers).
#pragma once

#include <libtorrent/alert.hpp>
#include <string>

// The line (ending in CR LF) the log gets for alert, or empty when the alert
// is not one that is only logged.
std::string AlertLogLine(const lt::alert* alert);
