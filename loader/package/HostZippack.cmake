# A cross build packs thistle's package with a zippack built for the build host
# (host_zippack/). Sets BRAMBLE_HOST_ZIPPACK to the program and makes the
# target host_zippack that builds it.
include(ExternalProject)
set(_host_dir ${CMAKE_BINARY_DIR}/host_zippack)
set(BRAMBLE_HOST_ZIPPACK ${_host_dir}/zippack/zippack)
ExternalProject_Add(host_zippack
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host_zippack
  BINARY_DIR ${_host_dir}
  CMAKE_ARGS -DBRAMBLE_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
             -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host_dir} --target zippack
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${BRAMBLE_HOST_ZIPPACK}
  # The sources are this tree's: rebuilt (a no-op when nothing changed) with it.
  BUILD_ALWAYS ON)
