# A cross build (for Windows) runs three programs of this tree on the build
# host: the skin's art generator (it draws with Cairo), zippack, which packs the
# skin and thistle's package, and make_demo_game, which makes the demo torrent. Both come from a configured native build of the
# same tree, named by BRAMBLE_HOST_TOOLS_DIR (by default build/dev beside the
# sources), which builds them when they are missing or stale.
set(_default_host_tools "")
if(EXISTS ${CMAKE_SOURCE_DIR}/build/dev/CMakeCache.txt)
  set(_default_host_tools ${CMAKE_SOURCE_DIR}/build/dev)
endif()
set(BRAMBLE_HOST_TOOLS_DIR "${_default_host_tools}" CACHE PATH
    "A configured native build of this tree whose skin_images and zippack the cross build runs")
if(NOT EXISTS "${BRAMBLE_HOST_TOOLS_DIR}/CMakeCache.txt")
  message(FATAL_ERROR "The skin and the package are drawn and packed by build-host tools: configure "
                      "a native build of this tree and name it with "
                      "-DBRAMBLE_HOST_TOOLS_DIR=<folder> (see tools/windows/README.md)")
endif()
set(BRAMBLE_HOST_SKIN_IMAGES ${BRAMBLE_HOST_TOOLS_DIR}/ui/skin/skin_images)
set(BRAMBLE_HOST_ZIPPACK ${BRAMBLE_HOST_TOOLS_DIR}/tools/zippack/zippack)
set(BRAMBLE_HOST_MAKE_DEMO_GAME ${BRAMBLE_HOST_TOOLS_DIR}/tools/demo_game/make_demo_game)
add_custom_target(host_tools
  COMMAND ${CMAKE_COMMAND} --build ${BRAMBLE_HOST_TOOLS_DIR}
          --target skin_images zippack make_demo_game
  BYPRODUCTS ${BRAMBLE_HOST_SKIN_IMAGES} ${BRAMBLE_HOST_ZIPPACK} ${BRAMBLE_HOST_MAKE_DEMO_GAME}
  COMMENT "Building the host tools in the native build ${BRAMBLE_HOST_TOOLS_DIR}"
  VERBATIM)
