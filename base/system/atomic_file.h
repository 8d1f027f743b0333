// Replacing a file so that a crash or a full disk never leaves it half written.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/core/outcome.h"

// Writes bytes to a hidden temporary file beside target (a unique name, so two
// writers never share one), flushes it to disk and renames it over target.
// The file gets permissions when given; otherwise target keeps its own when
// it existed, and a new file gets owner read-write, others read. On failure target is untouched
// and no temporary file is left.
Outcome ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                              std::optional<std::filesystem::perms> permissions = std::nullopt);
