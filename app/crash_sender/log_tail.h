// The end of the downloader's log, for the report.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The log written today ("YYYY-MM-DD.log" for the local date of now) when it
// exists, else the most recently written "*.log" in folder; empty when none.
std::filesystem::path FindCurrentLog(const std::filesystem::path& folder);

// The last max_lines lines of file (fewer when max_bytes would be exceeded;
// a line cut by that limit is dropped whole). Empty when the file is unreadable.
std::string ReadLastLines(const std::filesystem::path& file, std::size_t max_lines,
                          std::size_t max_bytes);
