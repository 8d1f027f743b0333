# Libraries the shipped programs need that a player's desktop does not have.

# bramble_link_statically(<imported target> <name> [<dependencies>...])
# Makes every user of <imported target> link Debian's lib<name>.a instead of
# the shared library, with <dependencies> after it.
function(bramble_link_statically target name)
  find_library(_archive_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${_archive_${name}} ${ARGN})
endfunction()

# bramble_ship_shared_library(<imported target> <name>)
# lib<name>.so, which <imported target> links, goes into the package under its
# soname; a program linking it finds it through its $ORIGIN run path.
function(bramble_ship_shared_library target name)
  get_target_property(_libraries ${target} INTERFACE_LINK_LIBRARIES)
  list(FILTER _libraries INCLUDE REGEX "/lib${name}\\.so$")
  list(GET _libraries 0 _library)
  file(REAL_PATH ${_library} _file)
  execute_process(COMMAND objdump -p ${_file} OUTPUT_VARIABLE _dynamic COMMAND_ERROR_IS_FATAL ANY)
  if(NOT _dynamic MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "${_file} has no soname")
  endif()
  set_property(GLOBAL APPEND PROPERTY BRAMBLE_SHIPPED_LIBRARIES "${CMAKE_MATCH_1}|${_file}")
endfunction()
