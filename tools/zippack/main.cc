// zippack: writes a deterministic ZIP archive at build time (the distribution
// package, the skin archive).
//
//   zippack [--mtime SECONDS] [--list FILE]... OUTPUT [NAME SOURCE MODE]...
//
// Each entry is stored as NAME with the content of the file SOURCE and the Unix
// mode MODE (octal: 0100755, or permission bits alone such as 644 for a regular
// file). A NAME ending in "/" makes a folder entry; its SOURCE is ignored ("-").
// --list FILE reads entries from FILE, one "NAME|SOURCE|MODE" a line; blank lines
// and lines beginning with '#' are skipped. Entries go into the archive in the
// order given: those of the lists first (in the order of the options), then the
// NAME SOURCE MODE triples. Every entry is deflated, carries its mode in the
// external attributes ("made by" Unix) and a "UT" extra field with the one time
// SECONDS (seconds since the epoch; default 1704067200, 2024-01-01 UTC), and the
// same time as MS-DOS date and time in UTC. The same inputs give the same bytes.
// OUTPUT is replaced atomically. Exit status 0, or 1 with a message on stderr.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tools/zippack/zip_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zippack [--mtime SECONDS] [--list FILE]... OUTPUT [NAME SOURCE MODE]...\n");
  return 1;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "zippack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ZipOptions options;
  std::vector<ZipItem> items;
  int at = 1;
  for (; at < argc; ++at) {
    std::string arg = argv[at];
    if ((arg == "--mtime" || arg == "--list") && at + 1 < argc) {
      std::string value = argv[++at];
      if (arg == "--list") {
        auto listed = ReadZipList(value);
        if (!listed) return Fail(listed.outcome().message());
        items.insert(items.end(), std::make_move_iterator(listed->begin()),
                     std::make_move_iterator(listed->end()));
        continue;
      }
      char* end = nullptr;
      long long seconds = std::strtoll(value.c_str(), &end, 10);
      if (value.empty() || *end) return Fail("bad --mtime " + value);
      options.time = seconds;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      break;
    }
  }
  if (at >= argc) return Usage();
  std::string output = argv[at++];
  if ((argc - at) % 3 != 0) return Usage();
  for (; at < argc; at += 3) {
    ZipItem item;
    item.name = argv[at];
    bool folder = !item.name.empty() && item.name.back() == '/';
    if (!folder) item.source = argv[at + 1];
    auto mode = ParseMode(argv[at + 2], folder);
    if (item.name.empty() || !mode) return Fail(std::string("bad entry ") + argv[at]);
    item.mode = *mode;
    items.push_back(std::move(item));
  }
  Outcome written = WriteZip(output, items, options);
  if (!written) return Fail(written.message());
  return 0;
}
