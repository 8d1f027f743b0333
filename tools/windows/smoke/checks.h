// Small uses of every library in the Windows dependency cache, shared by the smoke
// program and its GoogleTest test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smoke {

std::string OpenSslVersion();
std::string Sha256Hex(std::string_view data);
std::string LibtorrentSha1Hex(std::string_view data);
bool LibtorrentHasOpenSsl();

std::string ZlibRuntimeVersion();
// Compresses and inflates again; empty optional when zlib reports an error.
std::optional<std::string> ZlibRoundTrip(std::string const& data);

// Writes one entry into a new zip archive and reads it back (wide file names on Windows).
std::optional<std::string> ZipRoundTrip(std::filesystem::path const& archive,
                                        std::string const& entry, std::string const& content);

std::optional<std::string> XmlAttribute(std::string const& xml, char const* element,
                                        char const* attribute);

// Sums 1..n on another thread.
unsigned long long SumOnThread(unsigned n);

std::filesystem::path PathFromUtf8(std::string const& utf8);
std::string Utf8FromPath(std::filesystem::path const& path);

struct TorrentFile {
  std::vector<char> bytes;
  std::string v1Hex;
  std::string v2Hex;
};
// A torrent over one file, hashed from disk.
TorrentFile MakeTorrent(std::filesystem::path const& file);

// Opens a session on 127.0.0.1 only, adds the torrent with its data beside it and waits
// until the data checks out and it seeds. Returns an error text, empty on success.
std::string SeedOnLoopback(TorrentFile const& torrent, std::filesystem::path const& savePath,
                           int& listenPort);

}  // namespace smoke
