#include "tools/windows/smoke/checks.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unzip.h>
#include <zip.h>
#include <zlib.h>

// Needs zlib's and minizip's declarations first.
#include <iowin32.h>

#include <chrono>
#include <iterator>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/hasher.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_info.hpp>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <thread>

namespace smoke {
namespace {

std::string Hex(unsigned char const* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

template <typename Hash>
std::string ToHex(Hash const& h) {
  std::ostringstream out;
  out << h;
  return out.str();
}

}  // namespace

std::string OpenSslVersion() {
  return OpenSSL_version(OPENSSL_VERSION);
}

std::string Sha256Hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), md, &size, EVP_sha256(), nullptr) != 1) return {};
  return Hex(md, size);
}

std::string LibtorrentSha1Hex(std::string_view data) {
  lt::hasher h(data.data(), static_cast<int>(data.size()));
  return ToHex(h.final());
}

bool LibtorrentHasOpenSsl() {
#if defined TORRENT_USE_OPENSSL
  return true;
#else
  return false;
#endif
}

std::string ZlibRuntimeVersion() {
  return zlibVersion();
}

std::optional<std::string> ZlibRoundTrip(std::string const& data) {
  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<Bytef const*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  std::string back(data.size(), '\0');
  uLongf backSize = static_cast<uLongf>(back.size());
  // uncompress() wants a non-null output even for nothing.
  Bytef dummy = 0;
  Bytef* out = back.empty() ? &dummy : reinterpret_cast<Bytef*>(back.data());
  if (uncompress(out, &backSize, reinterpret_cast<Bytef const*>(packed.data()), packedSize) != Z_OK)
    return std::nullopt;
  back.resize(backSize);
  return back;
}

std::optional<std::string> ZipRoundTrip(std::filesystem::path const& archive,
                                        std::string const& entry, std::string const& content) {
  zlib_filefunc64_def io{};
  fill_win32_filefunc64W(&io);
  zipFile zf = zipOpen2_64(archive.wstring().c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  if (zf == nullptr) return std::nullopt;
  zip_fileinfo info{};
  bool ok = zipOpenNewFileInZip(zf, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
  ok = ok &&
       zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
  ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  ok = zipClose(zf, nullptr) == ZIP_OK && ok;
  if (!ok) return std::nullopt;

  unzFile uf = unzOpen2_64(archive.wstring().c_str(), &io);
  if (uf == nullptr) return std::nullopt;
  std::optional<std::string> result;
  if (unzLocateFile(uf, entry.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(uf) == UNZ_OK) {
    std::string back;
    char buf[4096];
    int n = 0;
    while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0)
      back.append(buf, static_cast<std::size_t>(n));
    if (unzCloseCurrentFile(uf) == UNZ_OK && n == 0) result = std::move(back);
  }
  unzClose(uf);
  return result;
}

std::optional<std::string> XmlAttribute(std::string const& xml, char const* element,
                                        char const* attribute) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return std::nullopt;
  pugi::xml_node node =
      doc.find_node([&](pugi::xml_node n) { return std::string_view(n.name()) == element; });
  if (!node) return std::nullopt;
  pugi::xml_attribute attr = node.attribute(attribute);
  if (!attr) return std::nullopt;
  return std::string(attr.value());
}

unsigned long long SumOnThread(unsigned n) {
  unsigned long long sum = 0;
  std::thread worker([&] {
    for (unsigned i = 1; i <= n; ++i) sum += i;
  });
  worker.join();
  return sum;
}

std::filesystem::path PathFromUtf8(std::string const& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(std::filesystem::path const& path) {
  std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

TorrentFile MakeTorrent(std::filesystem::path const& file) {
  lt::file_storage fs;
  lt::add_files(fs, Utf8FromPath(file));
  lt::create_torrent ct(fs, 16 * 1024);
  lt::set_piece_hashes(ct, Utf8FromPath(file.parent_path()));
  TorrentFile out;
  lt::bencode(std::back_inserter(out.bytes), ct.generate());
  lt::torrent_info ti(out.bytes, lt::from_span);
  out.v1Hex = ToHex(ti.info_hashes().v1);
  out.v2Hex = ToHex(ti.info_hashes().v2);
  return out;
}

std::string SeedOnLoopback(TorrentFile const& torrent, std::filesystem::path const& savePath,
                           int& listenPort) {
  lt::settings_pack sp;
  sp.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
  sp.set_bool(lt::settings_pack::enable_dht, false);
  sp.set_bool(lt::settings_pack::enable_lsd, false);
  sp.set_bool(lt::settings_pack::enable_upnp, false);
  sp.set_bool(lt::settings_pack::enable_natpmp, false);
  sp.set_int(lt::settings_pack::alert_mask,
             lt::alert_category::status | lt::alert_category::error | lt::alert_category::storage);
  lt::session ses{lt::session_params(sp)};

  lt::add_torrent_params atp;
  atp.ti = std::make_shared<lt::torrent_info>(torrent.bytes, lt::from_span);
  atp.save_path = Utf8FromPath(savePath);
  lt::torrent_handle h = ses.add_torrent(atp);

  listenPort = 0;
  // A bound for a broken build, not a speed goal: the data is a few pieces.
  auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < giveUp) {
    ses.wait_for_alert(std::chrono::milliseconds(200));
    std::vector<lt::alert*> alerts;
    ses.pop_alerts(&alerts);
    for (lt::alert* a : alerts) {
      if (auto* l = lt::alert_cast<lt::listen_succeeded_alert>(a)) {
        if (l->socket_type == lt::socket_type_t::tcp) listenPort = l->port;
      } else if (lt::alert_cast<lt::listen_failed_alert>(a) ||
                 lt::alert_cast<lt::torrent_error_alert>(a) ||
                 lt::alert_cast<lt::file_error_alert>(a)) {
        return a->message();
      }
    }
    if (listenPort != 0 && h.status().is_seeding) return {};
  }
  return listenPort == 0 ? "no listen socket on 127.0.0.1"
                         : "the data did not check out as complete";
}

}  // namespace smoke
