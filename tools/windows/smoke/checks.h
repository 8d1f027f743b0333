// Small uses of every library in the Windows dependency cache, shared by the smoke
// program and its GoogleTest test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smoke {

std::string openssl_version();
std::string sha256_hex(std::string_view data);
std::string libtorrent_sha1_hex(std::string_view data);
bool libtorrent_has_openssl();

std::string zlib_runtime_version();
// Compresses and inflates again; empty optional when zlib reports an error.
std::optional<std::string> zlib_roundtrip(std::string const& data);

// Writes one entry into a new zip archive and reads it back (wide file names on Windows).
std::optional<std::string> zip_roundtrip(std::filesystem::path const& archive,
                                         std::string const& entry, std::string const& content);

std::optional<std::string> xml_attribute(std::string const& xml, char const* element,
                                         char const* attribute);

// Sums 1..n on another thread.
unsigned long long sum_on_thread(unsigned n);

std::filesystem::path path_from_utf8(std::string const& utf8);
std::string utf8_from_path(std::filesystem::path const& path);

struct TorrentFile {
  std::vector<char> bytes;
  std::string v1_hex;
  std::string v2_hex;
};
// A torrent over one file, hashed from disk.
TorrentFile make_torrent(std::filesystem::path const& file);

// Opens a session on 127.0.0.1 only, adds the torrent with its data beside it and waits
// until the data checks out and it seeds. Returns an error text, empty on success.
std::string seed_on_loopback(TorrentFile const& torrent, std::filesystem::path const& save_path,
                             int& listen_port);

}  // namespace smoke
