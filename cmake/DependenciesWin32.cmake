# What the Windows programs link, all static from the dependency cache that
# tools/windows/build-deps.sh fills (cmake/toolchains/mingw-w64-x86_64.cmake
# points the searches there). Windows itself brings the rest: the window, the
# shell, WinHTTP, the crypto and socket libraries.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsDependencyCache.cmake)

# The subsystems name the engine's library as on Linux.
add_library(PkgConfig::LIBTORRENT INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBTORRENT INTERFACE LibtorrentRasterbar::torrent-rasterbar)

# GoogleTest lists a program's tests when ctest runs (through Wine, under the one
# wineserver of the run), not at build time: a build then needs no Wine at all.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# Unicode Win32: the W functions and wide TCHAR texts at every OS call.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# The programs of this tree that run on the build host during the cross build.
include(${CMAKE_CURRENT_LIST_DIR}/HostTools.cmake)
