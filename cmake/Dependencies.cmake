# Minimum versions of what Debian 12 ships; tools/bootstrap.sh installs them.
set(BRAMBLE_LIBTORRENT_MIN 2.0.8)
set(BRAMBLE_GTK_MIN 3.24)
set(BRAMBLE_WEBKIT_MIN 2.40)

# How the packaged programs link what a player's machine lacks; both builds
# name these functions.
include(${CMAKE_CURRENT_LIST_DIR}/ShippedLibraries.cmake)

# The Windows build takes its libraries from the cross build's dependency cache.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/DependenciesWin32.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxDependencyCache.cmake)
pkg_check_modules(SOUP REQUIRED IMPORTED_TARGET libsoup-3.0)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# Only the test servers and clients use libcurl; the shipped programs speak HTTP
# through libsoup, which the web engine brings anyway.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0>=${BRAMBLE_GTK_MIN})
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1>=${BRAMBLE_WEBKIT_MIN})
pkg_check_modules(WEBKIT_EXT REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1>=${BRAMBLE_WEBKIT_MIN})
pkg_check_modules(UNWIND REQUIRED IMPORTED_TARGET libunwind-ptrace libunwind-generic)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

# A player's desktop has GTK 3, WebKitGTK 4.1 and what they depend on
# (tools/runtime/desktop-closure.txt), nothing else. What the programs need
# beyond that is linked in where Debian has a static library...
bramble_link_statically(PkgConfig::MINIZIP minizip ZLIB::ZLIB)
bramble_link_statically(PkgConfig::PUGIXML pugixml)
# The crash sender's stack walker: Debian 13's desktop no longer brings libunwind.
find_library(BRAMBLE_UNWIND_GENERIC NAMES libunwind-generic.a REQUIRED NO_CACHE)
find_library(BRAMBLE_UNWIND_CORE NAMES libunwind.a REQUIRED NO_CACHE)
bramble_link_statically(PkgConfig::UNWIND unwind-ptrace ${BRAMBLE_UNWIND_GENERIC}
                        ${BRAMBLE_UNWIND_CORE} lzma)
# ...or, like libtorrent, built from Debian's source into a static library
# (LinuxDependencyCache.cmake).
