// Unpacking speed of the loader against `unzip -o`, each into a fresh folder,
// for the package the build made and for a 100 MB package of the same shape.
//
//   loader_bench <package.zip> [synthetic MiB, default 100] [rounds, default 5]
//
// The loader reads the archive in place from memory, as thistle does with the
// copy in its image; unzip reads the same archive from the (cached) file. Each
// round unpacks into a new folder; the median round is reported.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loader/unpack/loader.h"
#include "tools/zippack/zip_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes that deflate about as well as program code: runs of noise between
// repeated fragments.
std::string ProgramLikeBytes(std::size_t size, std::uint32_t seed) {
  std::string out;
  out.reserve(size);
  std::uint32_t state = seed;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  while (out.size() < size) {
    std::size_t noise = 64 + next() % 192;
    for (std::size_t i = 0; i < noise && out.size() < size; ++i)
      out.push_back(static_cast<char>(next() >> 24));
    std::size_t back = std::min<std::size_t>(out.size(), 4096);
    std::size_t length = std::min<std::size_t>(size - out.size(), 32 + next() % 224);
    if (back > length) {
      std::size_t from = out.size() - back + next() % (back - length);
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
    }
  }
  return out;
}

std::filesystem::path MakeShapedPackage(const std::filesystem::path& folder, std::size_t mib) {
  // The shipped shape: a few large programs and libraries, the skin, small files.
  struct Part {
    const char* name;
    double share;
    std::uint32_t mode;
  } parts[] = {{"/crashrpt_lang.ini", 0.001, 0100600},
               {"/crash-sender", 0.05, 0100700},
               {"/download.torrent", 0.004, 0100600},
               {"/downloader.skin", 0.10, 0100600},
               {"/bramble", 0.35, 0100700},
               {"/install.ini", 0.0, 0100600},
               {"/libbramble-webext.so", 0.475, 0100600},
               {"/error.html", 0.02, 0100600},
               {"union.db", 0.0, 0100600}};
  std::vector<ZipItem> items;
  std::uint32_t seed = 1;
  for (const Part& part : parts) {
    ZipItem item;
    item.name = part.name;
    item.content =
        ProgramLikeBytes(std::max<std::size_t>(64, part.share * mib * 1048576.0), seed++);
    item.mode = part.mode;
    items.push_back(std::move(item));
  }
  auto zip = folder / "shaped.zip";
  Outcome written = WriteZip(zip, items, {});
  if (!written) {
    std::fprintf(stderr, "cannot write %s: %s\n", zip.c_str(), written.message().c_str());
    std::exit(1);
  }
  return zip;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double TimeLoader(const std::string& bytes, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::FILE* sink = std::fopen("/dev/null", "w");
  auto start = Clock::now();
  CLoader loader(folder.string() + "/",
                 {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, sink);
  bool ok = loader.Extract() == 1 && loader.Check();
  double took = Seconds(Clock::now() - start);
  std::fclose(sink);
  if (!ok) {
    std::fprintf(stderr, "the loader failed to unpack into %s\n", folder.c_str());
    std::exit(1);
  }
  return took;
}

double TimeUnzip(const std::filesystem::path& zip, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<std::string> args = {"unzip", "-o", "-q", zip.string(), "-d", folder.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Its warnings about the leading slashes it strips would drown the figures.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid;
  int spawned = posix_spawnp(&pid, "unzip", &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot run unzip\n");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double took = Seconds(Clock::now() - start);
  // Status 1 is unzip's "warnings only" (the stripped slashes).
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "unzip failed (%d)\n", status);
    std::exit(1);
  }
  return took;
}

void Compare(const char* label, const std::filesystem::path& zip, const std::filesystem::path& work,
             int rounds) {
  const std::string bytes = ReadAll(zip);
  std::vector<double> loader, unzip;
  for (int round = 0; round < rounds; ++round) {
    // Alternate the order so that neither side always runs on a warmer cache.
    auto l = work / ("loader-" + std::to_string(round));
    auto u = work / ("unzip-" + std::to_string(round));
    if (round % 2) {
      unzip.push_back(TimeUnzip(zip, u));
      loader.push_back(TimeLoader(bytes, l));
    } else {
      loader.push_back(TimeLoader(bytes, l));
      unzip.push_back(TimeUnzip(zip, u));
    }
    std::filesystem::remove_all(l);
    std::filesystem::remove_all(u);
  }
  double ml = Median(loader), mu = Median(unzip);
  std::printf("%-28s %10.1f MB  loader %8.1f ms  unzip -o %8.1f ms  ratio %.2f\n", label,
              static_cast<double>(bytes.size()) / 1e6, ml * 1e3, mu * 1e3, ml / mu);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: loader_bench <package.zip> [synthetic MiB] [rounds]\n");
    return 2;
  }
  std::size_t mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
  int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  char pattern[] = "/tmp/loader-bench-XXXXXX";
  std::filesystem::path work = mkdtemp(pattern);
  Compare("package of the build", argv[1], work, rounds);
  Compare((std::to_string(mib) + " MiB package, same shape").c_str(), MakeShapedPackage(work, mib),
          work, rounds);
  std::filesystem::remove_all(work);
  return 0;
}
