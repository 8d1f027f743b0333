#include "app/crash_sender/log_tail.h"

#include <cstdio>
#include <fstream>

#include "base/log/log_file.h"

std::filesystem::path FindCurrentLog(const std::filesystem::path& folder) {
  // The day by the log's own clock, so the name is the one the log was given.
  const LogTime local = CLogFile::LocalNow();
  char name[32];
  std::snprintf(name, sizeof(name), "%04d-%02d-%02d.log", local.year, local.month, local.day);
  std::error_code ec;
  if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;

  std::filesystem::path newest;
  std::filesystem::file_time_type newest_time;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() != ".log" || !it->is_regular_file(ec)) continue;
    auto written = it->last_write_time(ec);
    if (ec) continue;
    if (newest.empty() || written > newest_time) {
      newest = it->path();
      newest_time = written;
    }
  }
  return newest;
}

std::string ReadLastLines(const std::filesystem::path& file, std::size_t max_lines,
                          std::size_t max_bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in || max_lines == 0 || max_bytes == 0) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff start = size > static_cast<std::streamoff>(max_bytes)
                                   ? size - static_cast<std::streamoff>(max_bytes)
                                   : 0;
  in.seekg(start);
  std::string tail(static_cast<std::size_t>(size - start), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  tail.resize(static_cast<std::size_t>(in.gcount()));
  if (start > 0) {
    // The window began inside a line; that partial line is not shown.
    auto first_end = tail.find('\n');
    tail.erase(0, first_end == std::string::npos ? tail.size() : first_end + 1);
  }
  // Walk back over max_lines line ends (the last line may or may not end in one).
  std::size_t cut = tail.size();
  if (cut > 0 && tail[cut - 1] == '\n') --cut;
  for (std::size_t lines = 0; lines < max_lines; ++lines) {
    auto previous = cut == 0 ? std::string::npos : tail.rfind('\n', cut - 1);
    if (previous == std::string::npos) return tail;
    cut = previous;
  }
  return tail.substr(cut + 1);
}
