// The module map as this platform reads it: /proc/<pid>/maps.
#pragma once

#include <string>
#include <vector>

#include "app/crash_sender/module_map.h"

// The ranges of a maps text ("start-end perms offset dev inode [path]" lines).
std::vector<MappedRange> ParseMaps(const std::string& maps_text);
