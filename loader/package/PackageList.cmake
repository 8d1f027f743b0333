# The distribution package: every file the downloader needs beside it, in
# archive order. This is the one place that lists them.
#
# bramble_package_entries(<entries> <depends> <targets> [DOWNLOADER <target>])
# sets <entries> to the
# "stored name|source|mode" lines for zippack, <depends> to the source files
# and <targets> to the targets that build them. The parts that make a file
# say where it is through a global property:
#   BRAMBLE_CRASH_SENDER_TEXTS  the crash sender's language file (app/crash_sender)
#   BRAMBLE_DOWNLOAD_TORRENT    the demo game's torrent (tools/demo_game)
#   BRAMBLE_SKIN_ARCHIVE        the skin archive (ui/skin)
#   BRAMBLE_WEB_EXTENSION(_NAME) the web view's extension target and file name (ui/web)
#   BRAMBLE_ERROR_PAGE          the web view's error page (ui/web)
# Programs get 0100700 (they must start), data 0100600; their names carry the
# platform's suffix (bramble.exe on Windows). DOWNLOADER names the target
# packed as bramble (tests pack a stand-in that records its start).
function(bramble_package_entries out_entries out_depends out_targets)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "DOWNLOADER" "")
  if(NOT ARG_DOWNLOADER)
    set(ARG_DOWNLOADER bramble)
  endif()
  set(entries "")
  set(depends "")
  set(targets "")

  macro(_add_file name file mode)
    list(APPEND entries "${name}|${file}|${mode}")
    list(APPEND depends "${file}")
  endmacro()
  macro(_add_property_file name property mode)
    get_property(_file GLOBAL PROPERTY ${property})
    if(_file)
      _add_file("${name}" "${_file}" ${mode})
    elseif(NOT WIN32)
      message(FATAL_ERROR "the package needs ${name}, but nothing set ${property}")
    endif()
  endmacro()
  # Built code goes in without its debug sections: they made bramble 30 MB of
  # the package's 41 and every player's first start unpacked them. The symbol
  # tables stay, so crash reports still name their frames.
  macro(_add_built_code name target mode)
    if(CMAKE_OBJCOPY)
      set(_lean "${CMAKE_CURRENT_BINARY_DIR}/packaged${name}")
      add_custom_command(OUTPUT "${_lean}"
                         COMMAND ${CMAKE_OBJCOPY} --strip-debug "$<TARGET_FILE:${target}>" "${_lean}"
                         DEPENDS ${target} VERBATIM)
      _add_file("${name}" "${_lean}" ${mode})
    else()
      _add_file("${name}" "$<TARGET_FILE:${target}>" ${mode})
    endif()
    list(APPEND targets ${target})
    bramble_link_runtime_statically(${target})
  endmacro()

  set(_exe "${CMAKE_EXECUTABLE_SUFFIX}")
  if(TARGET crash-sender OR NOT WIN32)
    _add_built_code(/crash-sender${_exe} crash-sender 0100700)
  endif()

  # The torrent: the publisher's, else the generated demo game's.
  if(BRAMBLE_PACKAGE_TORRENT)
    _add_file(/download.torrent "${BRAMBLE_PACKAGE_TORRENT}" 0100600)
  elseif(TARGET demo_torrent OR NOT WIN32)
    _add_property_file(/download.torrent BRAMBLE_DOWNLOAD_TORRENT 0100600)
    list(APPEND targets demo_torrent)
  endif()

  if(TARGET skin_archive OR NOT WIN32)
    _add_property_file(/downloader.skin BRAMBLE_SKIN_ARCHIVE 0100600)
    list(APPEND targets skin_archive)
  endif()
  if(TARGET ${ARG_DOWNLOADER} OR NOT WIN32)
    _add_built_code(/bramble${_exe} ${ARG_DOWNLOADER} 0100700)
  endif()
  if(EXISTS "${BRAMBLE_PACKAGE_INSTALL_INI}")
    _add_file(/install.ini "${BRAMBLE_PACKAGE_INSTALL_INI}" 0100600)
  endif()

  # The web view's extension library, loaded by the web process from beside
  # bramble, and its error page. The Windows web view needs neither.
  if(NOT WIN32)
    get_property(_extension GLOBAL PROPERTY BRAMBLE_WEB_EXTENSION)
    get_property(_extension_name GLOBAL PROPERTY BRAMBLE_WEB_EXTENSION_NAME)
    if(NOT TARGET "${_extension}" OR NOT _extension_name)
      message(FATAL_ERROR "the package needs the web extension, but ui/web named none")
    endif()
    _add_built_code("/${_extension_name}" ${_extension} 0100600)
  endif()

  _add_property_file(/error.html BRAMBLE_ERROR_PAGE 0100600)

  _add_property_file(/crash-sender.lang.ini BRAMBLE_CRASH_SENDER_TEXTS 0100600)

  # Channel and application numbers; stored without a leading slash, as shipped.
  if(EXISTS "${BRAMBLE_PACKAGE_UNION_DB}")
    _add_file(union.db "${BRAMBLE_PACKAGE_UNION_DB}" 0100600)
  endif()

  set(${out_entries} "${entries}" PARENT_SCOPE)
  set(${out_depends} "${depends}" PARENT_SCOPE)
  set(${out_targets} "${targets}" PARENT_SCOPE)
endfunction()
