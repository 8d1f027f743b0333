# thistle_add_program(<target> LIST <list file> [DEPENDS <files>...] [TARGETS <targets>...])
#
# Packs the entries of <list file> ("name|source|mode" lines, see zippack) into
# <target>.zip with zippack and builds the loader program <target> with that
# package linked in. DEPENDS names the entry sources (rebuilt when they change),
# TARGETS the targets that make them.
set(THISTLE_PROGRAM_DIR ${CMAKE_CURRENT_LIST_DIR})

function(thistle_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LIST" "DEPENDS;TARGETS")
  set(zip ${CMAKE_CURRENT_BINARY_DIR}/${name}.zip)
  # A cross build packs with the build host's zippack (cmake/HostTools.cmake).
  if(CMAKE_CROSSCOMPILING)
    set(zippack ${BRAMBLE_HOST_ZIPPACK})
    set(zippack_depends host_tools ${BRAMBLE_HOST_ZIPPACK})
  else()
    set(zippack zippack)
    set(zippack_depends zippack)
  endif()
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${zippack} --list ${ARG_LIST} ${zip}
    DEPENDS ${zippack_depends} ${ARG_LIST} ${ARG_DEPENDS}
    COMMENT "Packing ${name}.zip"
    VERBATIM)
  add_custom_target(${name}_package DEPENDS ${zip})
  if(ARG_TARGETS)
    add_dependencies(${name}_package ${ARG_TARGETS})
  endif()

  # How the archive is linked into the image is the toolchain's: an ELF section
  # here, a resource (type "ZIP", id 129) with the manifest on Win32.
  set(PACKAGE_ZIP ${zip})
  if(WIN32)
    string(REPLACE "." "," THISTLE_VERSION_COMMAS "${PROJECT_VERSION}")
    set(THISTLE_MANIFEST ${THISTLE_PROGRAM_DIR}/thistle.manifest)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    configure_file(${THISTLE_PROGRAM_DIR}/thistle.rc.in ${source} @ONLY)
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${zip};${THISTLE_MANIFEST}")
    add_executable(${name} WIN32 ${THISTLE_PROGRAM_DIR}/thistle_main_win32.cc
                                 ${THISTLE_PROGRAM_DIR}/embedded_package_win32.cc ${source})
    target_link_options(${name} PRIVATE -municode)
  else()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_package.cc)
    configure_file(${THISTLE_PROGRAM_DIR}/embedded_package_posix.cc.in ${source} @ONLY)
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${zip})
    add_executable(${name} ${THISTLE_PROGRAM_DIR}/thistle_main.cc ${source})
  endif()
  target_include_directories(${name} PRIVATE ${THISTLE_PROGRAM_DIR})
  target_link_libraries(${name} PRIVATE loader_core)
  bramble_link_runtime_statically(${name})
  add_dependencies(${name} ${name}_package)
  set_property(TARGET ${name} PROPERTY THISTLE_PACKAGE_ZIP ${zip})
endfunction()
