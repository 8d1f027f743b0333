# Cross build for Windows x86-64 with Debian's mingw-w64 and Wine to run the results.
#
#   cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#         -DBRAMBLE_WIN_DEPS=$(tools/windows/build-deps.sh --print-prefix)
#
# BRAMBLE_WIN_DEPS is the prefix tools/windows/build-deps.sh fills (OpenSSL, libtorrent,
# zlib, minizip, pugixml, GoogleTest, a link to the Boost headers). It may also come from
# the environment; without either, the cache's `current` link is used.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRAMBLE_MINGW_TRIPLET x86_64-w64-mingw32)

# The posix thread variant: the win32 one of GCC 12 has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${BRAMBLE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRAMBLE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRAMBLE_MINGW_TRIPLET}-windres)

# try_compile() projects read this file again; hand them the same prefix.
if(NOT BRAMBLE_WIN_DEPS AND DEFINED ENV{BRAMBLE_WIN_DEPS})
  set(BRAMBLE_WIN_DEPS "$ENV{BRAMBLE_WIN_DEPS}")
endif()
if(NOT BRAMBLE_WIN_DEPS AND EXISTS /var/cache/bramble/windows-deps/current)
  get_filename_component(BRAMBLE_WIN_DEPS /var/cache/bramble/windows-deps/current REALPATH)
endif()
set(BRAMBLE_WIN_DEPS "${BRAMBLE_WIN_DEPS}" CACHE PATH "Prefix of the Windows dependency cache")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAMBLE_WIN_DEPS)

# The cache first: it holds the static zlib, while the mingw root also has zlib's import
# library, which would make the programs need zlib1.dll.
set(CMAKE_FIND_ROOT_PATH ${BRAMBLE_WIN_DEPS} /usr/${BRAMBLE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the Windows libraries only, never the build host's.
if(BRAMBLE_WIN_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${BRAMBLE_WIN_DEPS}/lib/pkgconfig:/usr/${BRAMBLE_MINGW_TRIPLET}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${BRAMBLE_MINGW_TRIPLET}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Static libraries only, for the dependencies as for the programs.
set(OPENSSL_USE_STATIC_LIBS ON)
set(GTEST_USE_STATIC_LIBS ON)
set(Boost_USE_STATIC_LIBS ON)

# libtorrent's headers make objects with more sections than plain COFF allows.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")
# libstdc++, libgcc and winpthread linked in: the programs need only what every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest and gtest_discover_tests run the .exe files through Wine (64-bit loader).
find_program(BRAMBLE_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRAMBLE_WINE64)
  find_program(BRAMBLE_WINE64 NAMES wine NO_CMAKE_FIND_ROOT_PATH)
endif()
if(BRAMBLE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRAMBLE_WINE64})
endif()
