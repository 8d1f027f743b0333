// Replacing a state file so that a crash or a full disk never leaves it half written.
#pragma once

#include <filesystem>
#include <string_view>

// Writes bytes to a temporary file beside target, flushes it to disk and renames
// it over target. The target keeps its permission bits when it existed (0644
// otherwise). False (and target untouched) on any failure.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);
