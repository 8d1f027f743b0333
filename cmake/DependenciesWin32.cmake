# What the Windows programs link, all static from the dependency cache that
# tools/windows/build-deps.sh fills (cmake/toolchains/mingw-w64-x86_64.cmake
# points the searches there). Windows itself brings the rest: the window, the
# shell, WinHTTP, the crypto and socket libraries.
if(NOT CMAKE_CROSSCOMPILING OR NOT IS_DIRECTORY "${BRAMBLE_WIN_DEPS}/include")
  message(FATAL_ERROR "configure the Windows build with "
                      "-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake and a "
                      "dependency cache from tools/windows/build-deps.sh")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# The package's CMake file, not its .pc: the .pc names the socket libraries
# before OpenSSL, which a static link cannot resolve.
find_package(LibtorrentRasterbar ${BRAMBLE_LIBTORRENT_MIN} CONFIG REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

# The mingw root carries zlib's import library too; picking it would tie the
# programs to zlib1.dll.
foreach(_library IN ITEMS "${ZLIB_LIBRARY}" "${OPENSSL_SSL_LIBRARY}" "${OPENSSL_CRYPTO_LIBRARY}")
  cmake_path(IS_PREFIX BRAMBLE_WIN_DEPS "${_library}" NORMALIZE _from_cache)
  if(NOT _from_cache)
    message(FATAL_ERROR "${_library} is not from the dependency cache ${BRAMBLE_WIN_DEPS}")
  endif()
endforeach()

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
