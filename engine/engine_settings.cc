#include "engine/engine_settings.h"

#include <libtorrent/alert.hpp>
#include <random>

#include "base/core/build_settings.h"

EngineConfig PublicEngineConfig() {
  EngineConfig config;
  config.listenAddress = "0.0.0.0";
  return config;
}

EngineConfig LoopbackEngineConfig() {
  EngineConfig config;
  config.listenAddress = "127.0.0.1";
  config.enableDht = false;
  config.enableLsd = false;
  config.enableUpnp = false;
  config.enableNatpmp = false;
  config.ssrfMitigation = false;
  config.clearDhtBootstrapNodes = true;
  return config;
}

EngineConfig BuildProfileEngineConfig() {
  return build_settings::kLoopbackProfile ? LoopbackEngineConfig() : PublicEngineConfig();
}

int DrawListenPort(std::time_t now) {
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(now));
  std::uniform_int_distribution<int> offset(0, 32767);
  return offset(generator) % 10000 + 10000;
}

lt::settings_pack BuildSettingsPack(const EngineConfig& config, int listenPort) {
  using Setting = lt::settings_pack;
  lt::settings_pack pack = lt::default_settings();

  pack.set_int(Setting::alert_mask, lt::alert_category::error | lt::alert_category::peer |
                                        lt::alert_category::storage | lt::alert_category::tracker |
                                        lt::alert_category::status | lt::alert_category::dht);
  pack.set_str(Setting::listen_interfaces, config.listenAddress + ":" + std::to_string(listenPort));
  pack.set_int(Setting::max_retry_port_bind, 100);
  pack.set_int(Setting::handshake_timeout, 30);
  pack.set_bool(Setting::enable_upnp, config.enableUpnp);
  pack.set_bool(Setting::enable_natpmp, config.enableNatpmp);
  pack.set_int(Setting::utp_connect_timeout, 30000);
  pack.set_bool(Setting::announce_to_all_tiers, true);
  pack.set_bool(Setting::announce_to_all_trackers, true);
  // Disk reads and writes get eight threads, piece hashing two of its own: a
  // resumed download's pieces are checked while the writes go on.
  pack.set_int(Setting::aio_threads, 8);
  pack.set_int(Setting::hashing_threads, 2);
  pack.set_int(Setting::peer_connect_timeout, 20);
  pack.set_int(Setting::tracker_receive_timeout, 30);
  pack.set_int(Setting::connections_limit, 128);
  pack.set_bool(Setting::always_send_user_agent, true);

  pack.set_bool(Setting::enable_dht, config.enableDht);
  pack.set_bool(Setting::enable_lsd, config.enableLsd);
  pack.set_bool(Setting::ssrf_mitigation, config.ssrfMitigation);
  if (config.clearDhtBootstrapNodes) pack.set_str(Setting::dht_bootstrap_nodes, "");

  if (config.sendSocketBufferSize > 0)
    pack.set_int(Setting::send_socket_buffer_size, config.sendSocketBufferSize);
  if (config.recvSocketBufferSize > 0)
    pack.set_int(Setting::recv_socket_buffer_size, config.recvSocketBufferSize);
  if (config.sendBufferWatermark > 0)
    pack.set_int(Setting::send_buffer_watermark, config.sendBufferWatermark);
  pack.set_bool(Setting::enable_outgoing_utp, config.enableOutgoingUtp);
  pack.set_bool(Setting::enable_incoming_utp, config.enableIncomingUtp);
  return pack;
}
