// Naming, reading and replacing the resume-data file.
#pragma once

#include <filesystem>
#include <libtorrent/torrent_info.hpp>
#include <string>
#include <vector>

#include "base/core/outcome.h"

// The torrent's v1 info-hash as 40 lower-case hex digits.
std::string InfoHashHex(const lt::torrent_info& torrent);

// "<hex>.cfg": the resume-data file's name.
std::string ResumeFileNameFor(const lt::torrent_info& torrent);

// Every byte of file, or why it could not be opened or read.
Result<std::vector<char>> ReadWholeFile(const std::filesystem::path& file);
