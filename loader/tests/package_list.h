// The "name|source|mode" list a loader's package was built from.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct PackageLine {
  std::string name;
  std::string source;
  std::uint32_t mode = 0;
};

inline std::vector<PackageLine> ReadPackageList(const std::string& file) {
  std::vector<PackageLine> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    auto first = line.find('|');
    auto last = line.rfind('|');
    if (line.empty() || first == std::string::npos || first == last) continue;
    lines.push_back({line.substr(0, first), line.substr(first + 1, last - first - 1),
                     static_cast<std::uint32_t>(std::stoul(line.substr(last + 1), nullptr, 8))});
  }
  return lines;
}

// Where an entry lands below the unpack folder (the leading slash is absorbed).
inline std::string UnpackedName(const std::string& stored) {
  std::size_t start = stored.find_first_not_of('/');
  return start == std::string::npos ? std::string() : stored.substr(start);
}
