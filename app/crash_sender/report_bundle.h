// A report folder packed into one ZIP archive: the single file that is uploaded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The archive's bytes holding every regular file of folder (flat, by name), or
// nothing with error set.
std::optional<std::string> PackReport(const std::filesystem::path& folder, std::string* error);
