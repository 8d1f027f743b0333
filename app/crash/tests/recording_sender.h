// A stand-in for the crash sender that only records its arguments: it writes
// them, joined by blanks, into "started" in the folder it lies in.
#pragma once

#include <filesystem>

// Places the stand-in in folder under the name the guard is given; returns its path.
std::filesystem::path MakeRecordingSender(const std::filesystem::path& folder);
