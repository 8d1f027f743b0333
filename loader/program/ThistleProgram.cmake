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
  add_custom_command(
    OUTPUT ${zip}
    COMMAND zippack --list ${ARG_LIST} ${zip}
    DEPENDS zippack ${ARG_LIST} ${ARG_DEPENDS}
    COMMENT "Packing ${name}.zip"
    VERBATIM)
  add_custom_target(${name}_package DEPENDS ${zip})
  if(ARG_TARGETS)
    add_dependencies(${name}_package ${ARG_TARGETS})
  endif()

  # How the archive is linked into the image is the toolchain's: an ELF section
  # here, a resource on Win32.
  if(WIN32)
    message(FATAL_ERROR "thistle has no Win32 way to carry its package yet")
  else()
    set(package_template ${THISTLE_PROGRAM_DIR}/embedded_package_posix.cc.in)
  endif()
  set(PACKAGE_ZIP ${zip})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_package.cc)
  configure_file(${package_template} ${source} @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${zip})

  add_executable(${name} ${THISTLE_PROGRAM_DIR}/thistle_main.cc ${source})
  target_include_directories(${name} PRIVATE ${THISTLE_PROGRAM_DIR})
  target_link_libraries(${name} PRIVATE loader_core)
  add_dependencies(${name} ${name}_package)
  set_property(TARGET ${name} PROPERTY THISTLE_PACKAGE_ZIP ${zip})
endfunction()
