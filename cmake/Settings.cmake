# Every value a publisher sets for a deployment lives here. A build for tests or
# the demo passes -DBRAMBLE_NETWORK_PROFILE=loopback, which moves every host to
# 127.0.0.1 unless the value was given explicitly.

set(BRAMBLE_NETWORK_PROFILE "public" CACHE STRING "Network profile: public or loopback")
set_property(CACHE BRAMBLE_NETWORK_PROFILE PROPERTY STRINGS public loopback)

if(BRAMBLE_NETWORK_PROFILE STREQUAL "loopback")
  set(_stats_default "http://127.0.0.1:18080")
  set(_crash_default "http://127.0.0.1:18081/index.php/crashReport/uploadExternal")
  set(_privacy_default "http://127.0.0.1:18082/link/00000292")
  set(_page_default "http://127.0.0.1:18082/")
  set(_dht_default "")
elseif(BRAMBLE_NETWORK_PROFILE STREQUAL "public")
  set(_stats_default "http://stats.kestrane.example")
  set(_crash_default "http://crash.kestrane.example/index.php/crashReport/uploadExternal")
  set(_privacy_default "http://www.kestrane.example/link/00000292")
  set(_page_default "http://www.kestrane.example/launcher/")
  set(_dht_default "router.bittorrent.com:6881;router.utorrent.com:6881;dht.transmissionbt.com:6881;router.bitcomet.com:6881")
else()
  message(FATAL_ERROR "BRAMBLE_NETWORK_PROFILE must be public or loopback, not '${BRAMBLE_NETWORK_PROFILE}'")
endif()

# Base address of the statistics server; reports go to <base>/client/downloader.
set(BRAMBLE_STATS_BASE "${_stats_default}" CACHE STRING "Statistics server base address")
# Crash report upload address (HTTP).
set(BRAMBLE_CRASH_UPLOAD_URL "${_crash_default}" CACHE STRING "Crash report upload address")
# Privacy policy page linked from the crash dialog.
set(BRAMBLE_PRIVACY_URL "${_privacy_default}" CACHE STRING "Privacy policy page")
# Publisher page shown in the main window's web area.
set(BRAMBLE_PUBLISHER_PAGE "${_page_default}" CACHE STRING "Publisher page shown in _WEB_")
# The four DHT bootstrap routers, host:port separated by semicolons (empty in loopback).
set(BRAMBLE_DHT_ROUTERS "${_dht_default}" CACHE STRING "DHT bootstrap routers host:port;...")

# Package inputs. Empty torrent means: generate the deterministic demo game's torrent.
set(BRAMBLE_PACKAGE_TORRENT "" CACHE FILEPATH "download.torrent shipped in the package (empty: demo game)")
set(BRAMBLE_PACKAGE_INSTALL_INI "${CMAKE_SOURCE_DIR}/loader/package/install.ini" CACHE FILEPATH "install.ini shipped in the package")
set(BRAMBLE_PACKAGE_UNION_DB "${CMAKE_SOURCE_DIR}/loader/package/union.db" CACHE FILEPATH "union.db shipped in the package")
# Size of the generated demo game in MiB (only used when BRAMBLE_PACKAGE_TORRENT is empty).
set(BRAMBLE_DEMO_GAME_MIB "64" CACHE STRING "Size of the generated demo game in MiB")

# Ports the loopback demo and tests use for the tracker and web seed of the demo torrent.
set(BRAMBLE_DEMO_TRACKER_PORT "16969" CACHE STRING "Loopback tracker port of the demo torrent")
set(BRAMBLE_DEMO_WEBSEED_PORT "18090" CACHE STRING "Loopback web seed port of the demo torrent")

message(STATUS "Network profile: ${BRAMBLE_NETWORK_PROFILE}")
message(STATUS "  statistics: ${BRAMBLE_STATS_BASE}")
message(STATUS "  crash upload: ${BRAMBLE_CRASH_UPLOAD_URL}")
message(STATUS "  publisher page: ${BRAMBLE_PUBLISHER_PAGE}")

# One generated header carries the settings into the code (see base/core/build_settings.h.in).
configure_file(${CMAKE_SOURCE_DIR}/base/core/build_settings.h.in
               ${CMAKE_BINARY_DIR}/include/base/core/build_settings.h @ONLY)
