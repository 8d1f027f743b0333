// Uses every library of the Windows dependency cache once and says what it saw; exits
// non-zero on the first thing that does not work.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "tools/windows/smoke/checks.h"

namespace {

int g_failures = 0;

void Report(char const* what, bool ok, std::string const& detail) {
  std::printf("%-12s %s  %s\n", what, ok ? "ok  " : "FAIL", detail.c_str());
  if (!ok) ++g_failures;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  std::string const version = smoke::OpenSslVersion();
  Report("openssl", version.rfind("OpenSSL 3.", 0) == 0, version);
  Report(
      "sha256",
      smoke::Sha256Hex("abc") == "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
      smoke::Sha256Hex("abc"));

  std::string const text(100000, 'x');
  auto const back = smoke::ZlibRoundTrip(text);
  Report("zlib", back == text, smoke::ZlibRuntimeVersion());

  Report("thread", smoke::SumOnThread(100000) == 5000050000ULL,
         std::to_string(smoke::SumOnThread(100000)));

  auto const attr =
      smoke::XmlAttribute("<skin><window caption=\"下载器\"/></skin>", "window", "caption");
  Report("pugixml", attr == "下载器", attr.value_or("(none)"));

  // A Chinese folder name: every path below crosses the UTF-8 to wide-text boundary.
  std::random_device rd;
  fs::path const dir =
      fs::temp_directory_path() / smoke::PathFromUtf8("冒烟测试-" + std::to_string(rd()));
  fs::create_directories(dir);

  auto const zipped =
      smoke::ZipRoundTrip(dir / smoke::PathFromUtf8("包.zip"), "游戏/说明.txt", "你好");
  Report("minizip", zipped == "你好", zipped.value_or("(nothing read)"));

  fs::path const file = dir / smoke::PathFromUtf8("游戏.bin");
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 100 * 1024; ++i) out.put(static_cast<char>(i * 7));
  }
  smoke::TorrentFile const torrent = smoke::MakeTorrent(file);
  Report("torrent", torrent.v1Hex.size() == 40,
         "info-hash v1 " + torrent.v1Hex + " v2 " + torrent.v2Hex);
  Report("lt-openssl", smoke::LibtorrentHasOpenSsl(),
         smoke::LibtorrentHasOpenSsl() ? "https trackers, web seeds" : "");

  int port = 0;
  std::string const error = smoke::SeedOnLoopback(torrent, dir, port);
  Report("session", error.empty(),
         error.empty() ? "seeding, listening on 127.0.0.1:" + std::to_string(port) : error);

  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("%s\n", g_failures == 0 ? "smoke: all ok" : "smoke: FAILED");
  return g_failures == 0 ? 0 : 1;
}
