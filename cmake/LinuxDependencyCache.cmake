# libtorrent for the Linux programs: the static library that tools/linux/build-deps.sh
# builds from Debian's source package into a cache outside the clone. Debian's shared
# library needs GCC 12's libstdc++, more than an older desktop has; linked in, it leaves
# the C++ runtime to the program (cmake/ShippedLibraries.cmake links that in as well).
# Expects BRAMBLE_LIBTORRENT_MIN.
if(NOT BRAMBLE_LINUX_DEPS)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/linux/build-deps.sh --print-prefix
                  OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(BRAMBLE_LINUX_DEPS "${_prefix}" CACHE PATH "the dependency cache of tools/linux/build-deps.sh")
endif()
if(NOT EXISTS "${BRAMBLE_LINUX_DEPS}/.stamp")
  message(FATAL_ERROR "no dependency cache at ${BRAMBLE_LINUX_DEPS}: run tools/linux/build-deps.sh "
                      "(once per machine; it builds libtorrent from Debian's source package)")
endif()

find_package(OpenSSL 3 REQUIRED)
find_package(LibtorrentRasterbar ${BRAMBLE_LIBTORRENT_MIN} CONFIG REQUIRED
             PATHS "${BRAMBLE_LINUX_DEPS}" NO_DEFAULT_PATH)
# The subsystems name the engine's library as on Windows.
add_library(PkgConfig::LIBTORRENT INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBTORRENT INTERFACE LibtorrentRasterbar::torrent-rasterbar)
