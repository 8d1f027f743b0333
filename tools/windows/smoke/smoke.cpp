// Uses every library of the Windows dependency cache once and says what it saw; exits
// non-zero on the first thing that does not work.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "tools/windows/smoke/checks.h"

namespace {

int failures = 0;

void report(char const* what, bool ok, std::string const& detail) {
  std::printf("%-12s %s  %s\n", what, ok ? "ok  " : "FAIL", detail.c_str());
  if (!ok) ++failures;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  std::string const version = smoke::openssl_version();
  report("openssl", version.rfind("OpenSSL 3.", 0) == 0, version);
  report("sha256",
         smoke::sha256_hex("abc") ==
             "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         smoke::sha256_hex("abc"));

  std::string const text(100000, 'x');
  auto const back = smoke::zlib_roundtrip(text);
  report("zlib", back == text, smoke::zlib_runtime_version());

  report("thread", smoke::sum_on_thread(100000) == 5000050000ULL,
         std::to_string(smoke::sum_on_thread(100000)));

  auto const attr =
      smoke::xml_attribute("<skin><window caption=\"下载器\"/></skin>", "window", "caption");
  report("pugixml", attr == "下载器", attr.value_or("(none)"));

  // A Chinese folder name: every path below crosses the UTF-8 to wide-text boundary.
  std::random_device rd;
  fs::path const dir =
      fs::temp_directory_path() / smoke::path_from_utf8("冒烟测试-" + std::to_string(rd()));
  fs::create_directories(dir);

  auto const zipped =
      smoke::zip_roundtrip(dir / smoke::path_from_utf8("包.zip"), "游戏/说明.txt", "你好");
  report("minizip", zipped == "你好", zipped.value_or("(nothing read)"));

  fs::path const file = dir / smoke::path_from_utf8("游戏.bin");
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 100 * 1024; ++i) out.put(static_cast<char>(i * 7));
  }
  smoke::TorrentFile const torrent = smoke::make_torrent(file);
  report("torrent", torrent.v1_hex.size() == 40,
         "info-hash v1 " + torrent.v1_hex + " v2 " + torrent.v2_hex);
  report("lt-openssl", smoke::libtorrent_has_openssl(),
         smoke::libtorrent_has_openssl() ? "https trackers, web seeds" : "");

  int port = 0;
  std::string const error = smoke::seed_on_loopback(torrent, dir, port);
  report("session", error.empty(),
         error.empty() ? "seeding, listening on 127.0.0.1:" + std::to_string(port) : error);

  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("%s\n", failures == 0 ? "smoke: all ok" : "smoke: FAILED");
  return failures == 0 ? 0 : 1;
}
