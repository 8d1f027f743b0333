# A cross build (for Windows) runs two programs of this tree on the build host:
# the skin's art generator (it draws with Cairo) and zippack, which packs the
# skin and thistle's package. Both come from a configured native build of the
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
add_custom_target(host_tools
  COMMAND ${CMAKE_COMMAND} --build ${BRAMBLE_HOST_TOOLS_DIR} --target skin_images zippack
  BYPRODUCTS ${BRAMBLE_HOST_SKIN_IMAGES} ${BRAMBLE_HOST_ZIPPACK}
  COMMENT "Building the host tools in the native build ${BRAMBLE_HOST_TOOLS_DIR}"
  VERBATIM)
