# The Windows dependency cache (tools/windows/build-deps.sh) as the cross build
# and tools/windows/smoke find it: every library static and from the cache.
# Expects BRAMBLE_LIBTORRENT_MIN.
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
