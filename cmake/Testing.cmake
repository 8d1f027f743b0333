# Test suites and their kinds. Every GoogleTest program is registered through
# bramble_test_suite(<target> <kind> [DISCOVERY_TIMEOUT s] [ENVIRONMENT NAME=VALUE...]
# [RESOURCE_LOCK name...] [PROPERTIES ...]),
# which labels its tests with the kind and adds the program to the build target
# suites_<kind>, so one kind can be built and run alone:
#   unit    in-process, no display, no server of another program; seconds in all
#   engine  the torrent engine and its fixtures against real local peers
#   gui     needs the X display (Xvfb), one test at a time
#   e2e     whole programs, from thistle through the local swarm to the game
set(BRAMBLE_TEST_KINDS unit engine gui e2e)

# Windows test programs that need an HTTP recorder on the Linux side run under
# this broker (tests/support/http/recorder_broker.py). Known here, before the
# layers whose tests name it are configured.
set(BRAMBLE_HTTP_RECORDER_BROKER ${CMAKE_SOURCE_DIR}/tests/support/http/recorder_broker.py)

# What a GTK window test needs of its environment: no accessibility bus to
# look for, and settings kept in memory instead of the user's.
set(BRAMBLE_GTK_TEST_ENVIRONMENT "NO_AT_BRIDGE=1;GSETTINGS_BACKEND=memory")

function(bramble_test_suite target kind)
  if(NOT kind IN_LIST BRAMBLE_TEST_KINDS)
    message(FATAL_ERROR "bramble_test_suite(${target}): unknown kind '${kind}'")
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "DISCOVERY_TIMEOUT"
                        "ENVIRONMENT;RESOURCE_LOCK;PROPERTIES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "bramble_test_suite(${target}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(_timeout)
  # Under Wine a program's first start in a run can take several seconds.
  if(WIN32 AND NOT ARG_DISCOVERY_TIMEOUT)
    set(ARG_DISCOVERY_TIMEOUT 120)
  endif()
  if(ARG_DISCOVERY_TIMEOUT)
    set(_timeout DISCOVERY_TIMEOUT ${ARG_DISCOVERY_TIMEOUT})
  endif()
  # Every window test gets the GTK test environment.
  if(kind STREQUAL "gui")
    list(PREPEND ARG_ENVIRONMENT ${BRAMBLE_GTK_TEST_ENVIRONMENT})
  endif()
  gtest_discover_tests(${target} ${_timeout} PROPERTIES LABELS ${kind} ${ARG_PROPERTIES})
  # Properties whose values are lists are set by a script CTest runs after the
  # discovered tests are known: through the discovery's own property list the
  # entries would be spread out, all but the first lost or read as names.
  set(_script "")
  foreach(_property ENVIRONMENT RESOURCE_LOCK)
    if(ARG_${_property})
      string(APPEND _script "  set_tests_properties(\"\${_test}\" PROPERTIES ${_property} "
                            "[==[${ARG_${_property}}]==])\n")
    endif()
  endforeach()
  if(_script)
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_list_properties.cmake)
    file(WRITE ${_file} "foreach(_test IN LISTS ${target}_TESTS)\n${_script}endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
  endif()
  set_property(GLOBAL APPEND PROPERTY BRAMBLE_SUITES_${kind} ${target})
endfunction()

# Called once every folder is added: one build target per kind.
function(bramble_add_suite_targets)
  foreach(_kind ${BRAMBLE_TEST_KINDS})
    get_property(_targets GLOBAL PROPERTY BRAMBLE_SUITES_${_kind})
    add_custom_target(suites_${_kind} DEPENDS ${_targets})
  endforeach()
endfunction()

# A test program that reads the skin archive the build makes: it learns the
# archive's path as BRAMBLE_SKIN_ARCHIVE_PATH and is built after it. Folders
# configured before ui/skin (the toolkit) get the same path.
function(bramble_test_reads_skin target)
  get_property(_skin_archive GLOBAL PROPERTY BRAMBLE_SKIN_ARCHIVE)
  if(NOT _skin_archive)
    set(_skin_archive ${CMAKE_BINARY_DIR}/ui/skin/downloader.skin)
  endif()
  target_compile_definitions(${target} PRIVATE BRAMBLE_SKIN_ARCHIVE_PATH="${_skin_archive}")
  add_dependencies(${target} skin_archive)
endfunction()

