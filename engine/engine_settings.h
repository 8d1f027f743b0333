// The session's settings, built from one config that the network profile fills.
// Keeping the profile in a plain struct lets tests check the public values
// without opening a session (which would listen and contact DHT routers).
#pragma once

#include <ctime>
#include <libtorrent/settings_pack.hpp>
#include <string>

enum class DiskBackend {
  // pread/pwrite: file pages stay in the page cache, not in our resident set.
  // Written through handles kept open, pieces hashed as their blocks arrive.
  kPosix,
  // The library's portable back end alone (a file opened per block, every
  // piece read back to be hashed), kept to measure against.
  kLibraryPosix,
  // The library's default memory-mapped storage.
  kMmap,
};

struct EngineConfig {
  // Address part of listen_interfaces; the port is drawn at construction.
  std::string listenAddress;
  bool enableDht = true;
  bool enableLsd = true;
  bool enableUpnp = true;
  bool enableNatpmp = true;
  // Off only for loopback: with it on, a tracker on 127.0.0.1 cannot be scraped.
  bool ssrfMitigation = true;
  // Replace the library's own DHT bootstrap list (loopback must contact nobody).
  bool clearDhtBootstrapNodes = false;

  // Transfer tuning beyond the sixteen changed settings; 0 keeps the library default.
  int sendSocketBufferSize = 0;
  int recvSocketBufferSize = 0;
  int sendBufferWatermark = 0;
  // Outgoing connections over TCP only: peers that drop UDP (aria2c, many
  // firewalls) otherwise stall the first connection for peer_connect_timeout
  // (20 s, since utp_connect_timeout is 30 s), and uTP managed a tenth of TCP's
  // rate on loopback. Peers may still reach us over uTP.
  bool enableOutgoingUtp = false;
  bool enableIncomingUtp = true;
  DiskBackend disk = DiskBackend::kPosix;
};

// All interfaces, DHT, LSD, UPnP and NAT-PMP on: the session users run.
EngineConfig PublicEngineConfig();
// 127.0.0.1 only, nothing that leaves the machine.
EngineConfig LoopbackEngineConfig();
// The profile this build was configured with.
EngineConfig BuildProfileEngineConfig();

// A port in 10000..19999 drawn from a generator seeded with `now`, so two
// starts within the same second draw the same port (the library then tries
// the following ones).
int DrawListenPort(std::time_t now);

// The library defaults plus the sixteen changed settings, then the profile's.
lt::settings_pack BuildSettingsPack(const EngineConfig& config, int listenPort);
