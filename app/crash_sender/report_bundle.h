// A report folder packed into one ZIP archive: the single file that is uploaded.
#pragma once

#include <filesystem>
#include <string>

#include "base/core/outcome.h"

// The archive's bytes holding every regular file of folder (flat, by name), or
// why it cannot be made.
Result<std::string> PackReport(const std::filesystem::path& folder);
