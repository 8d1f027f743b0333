// The session's settings per profile, checked without opening a session.
#include "engine/engine_settings.h"

#include <gtest/gtest.h>

#include <libtorrent/alert.hpp>

namespace {

using sp = lt::settings_pack;

TEST(EngineSettings, PublicProfileChangesTheSixteenSettings) {
  lt::settings_pack pack = BuildSettingsPack(PublicEngineConfig(), 12345);
  EXPECT_EQ(pack.get_int(sp::alert_mask), 0x45B);
  EXPECT_EQ(pack.get_str(sp::listen_interfaces), "0.0.0.0:12345");
  EXPECT_EQ(pack.get_int(sp::max_retry_port_bind), 100);
  EXPECT_EQ(pack.get_int(sp::handshake_timeout), 30);
  EXPECT_TRUE(pack.get_bool(sp::enable_upnp));
  EXPECT_TRUE(pack.get_bool(sp::enable_natpmp));
  EXPECT_EQ(pack.get_int(sp::utp_connect_timeout), 30000);
  EXPECT_TRUE(pack.get_bool(sp::announce_to_all_tiers));
  EXPECT_TRUE(pack.get_bool(sp::announce_to_all_trackers));
  EXPECT_EQ(pack.get_int(sp::aio_threads), 8);
  EXPECT_EQ(pack.get_int(sp::hashing_threads), 2);
  EXPECT_EQ(pack.get_int(sp::peer_connect_timeout), 20);
  EXPECT_EQ(pack.get_int(sp::tracker_receive_timeout), 30);
  EXPECT_EQ(pack.get_int(sp::connections_limit), 128);
  EXPECT_TRUE(pack.get_bool(sp::always_send_user_agent));

  // Our own change beyond the sixteen: we dial out over TCP only.
  EXPECT_FALSE(pack.get_bool(sp::enable_outgoing_utp));
  // Everything else as the library ships it.
  lt::settings_pack defaults = lt::default_settings();
  for (int setting : {int(sp::enable_dht), int(sp::enable_lsd), int(sp::ssrf_mitigation),
                      int(sp::enable_incoming_utp), int(sp::enable_outgoing_tcp)})
    EXPECT_EQ(pack.get_bool(setting), defaults.get_bool(setting)) << lt::name_for_setting(setting);
  for (int setting :
       {int(sp::download_rate_limit), int(sp::upload_rate_limit), int(sp::proxy_type)})
    EXPECT_EQ(pack.get_int(setting), defaults.get_int(setting)) << lt::name_for_setting(setting);
  for (int setting : {int(sp::user_agent), int(sp::peer_fingerprint), int(sp::dht_bootstrap_nodes)})
    EXPECT_EQ(pack.get_str(setting), defaults.get_str(setting)) << lt::name_for_setting(setting);
}

TEST(EngineSettings, LoopbackProfileReachesNothingBeyondTheMachine) {
  lt::settings_pack pack = BuildSettingsPack(LoopbackEngineConfig(), 10000);
  EXPECT_EQ(pack.get_str(sp::listen_interfaces), "127.0.0.1:10000");
  EXPECT_FALSE(pack.get_bool(sp::enable_dht));
  EXPECT_FALSE(pack.get_bool(sp::enable_lsd));
  EXPECT_FALSE(pack.get_bool(sp::enable_upnp));
  EXPECT_FALSE(pack.get_bool(sp::enable_natpmp));
  EXPECT_FALSE(pack.get_bool(sp::ssrf_mitigation));
  EXPECT_EQ(pack.get_str(sp::dht_bootstrap_nodes), "");
  // The rest of the changed settings stay as in the public session.
  EXPECT_EQ(pack.get_int(sp::alert_mask), 0x45B);
  EXPECT_EQ(pack.get_int(sp::connections_limit), 128);
}

TEST(EngineSettings, ListenPortIsDrawnFromTheClock) {
  for (std::time_t now :
       {std::time_t{0}, std::time_t{1}, std::time_t{1700000000}, std::time_t{2147483647}}) {
    int port = DrawListenPort(now);
    EXPECT_GE(port, 10000);
    EXPECT_LE(port, 19999);
    // Two starts within the same second draw the same port.
    EXPECT_EQ(port, DrawListenPort(now));
  }
  EXPECT_NE(DrawListenPort(1700000000), DrawListenPort(1700000001));
}

}  // namespace
