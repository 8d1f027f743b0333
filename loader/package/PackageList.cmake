# The distribution package: every file the downloader needs beside it, in
# archive order. This is the one place that lists them.
#
# bramble_package_entries(<entries> <depends> <targets>) sets <entries> to the
# "stored name|source|mode" lines for zippack, <depends> to the source files
# and <targets> to the targets that build them. A file whose maker is not part
# of this configuration (the demo torrent when a publisher's is given)
# is left out. Other parts add files without editing this:
#   set_property(GLOBAL APPEND PROPERTY BRAMBLE_PACKAGE_EXTRA "/name|/path/or/$<TARGET_FILE:t>|0100600")
#   set_property(GLOBAL APPEND PROPERTY BRAMBLE_PACKAGE_DEPENDS <target that makes it>)
# Programs get 0100700 (they must start), data 0100600.
function(bramble_package_entries out_entries out_depends out_targets)
  set(entries "")
  set(depends "")
  set(targets "")
  set(names "")

  # A name listed twice would make two entries for one file; the first wins.
  macro(_add_file name file mode)
    if(NOT "${name}" IN_LIST names)
      list(APPEND names "${name}")
      list(APPEND entries "${name}|${file}|${mode}")
      list(APPEND depends "${file}")
      # A file named through $<TARGET_FILE:t> needs t built first.
      string(REGEX MATCHALL "\\$<TARGET_FILE:[^>]+>" _target_refs "${file}")
      foreach(_ref IN LISTS _target_refs)
        string(REGEX REPLACE "^\\$<TARGET_FILE:([^>]+)>$" "\\1" _ref_target "${_ref}")
        if(TARGET ${_ref_target})
          list(APPEND targets ${_ref_target})
        endif()
      endforeach()
    endif()
  endmacro()
  macro(_add_property_file name property mode)
    get_property(_file GLOBAL PROPERTY ${property})
    if(_file)
      _add_file("${name}" "${_file}" ${mode})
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
      list(APPEND targets ${target})
      _add_file("${name}" "${_lean}" ${mode})
    else()
      _add_file("${name}" "$<TARGET_FILE:${target}>" ${mode})
    endif()
  endmacro()
  macro(_add_program name target)
    _add_built_code("${name}" ${target} 0100700)
  endmacro()

  # The crash reporter's language file and sender.
  get_property(_lang_name GLOBAL PROPERTY BRAMBLE_CRASH_LANG_NAME)
  if(NOT _lang_name)
    set(_lang_name crashrpt_lang.ini)
  endif()
  _add_property_file("/${_lang_name}" BRAMBLE_CRASH_LANG_FILE 0100600)
  _add_program(/crash-sender crash-sender)

  # The torrent: the publisher's, else the generated demo game's.
  if(BRAMBLE_PACKAGE_TORRENT)
    _add_file(/download.torrent "${BRAMBLE_PACKAGE_TORRENT}" 0100600)
  else()
    _add_property_file(/download.torrent BRAMBLE_DOWNLOAD_TORRENT 0100600)
  endif()

  _add_property_file(/downloader.skin BRAMBLE_SKIN_ARCHIVE 0100600)
  _add_program(/bramble bramble)
  if(EXISTS "${BRAMBLE_PACKAGE_INSTALL_INI}")
    _add_file(/install.ini "${BRAMBLE_PACKAGE_INSTALL_INI}" 0100600)
  endif()

  # The web view's extension library, loaded by the web process from beside bramble.
  get_property(_extension GLOBAL PROPERTY BRAMBLE_WEB_EXTENSION)
  if(_extension)
    get_property(_extension_name GLOBAL PROPERTY BRAMBLE_WEB_EXTENSION_NAME)
    if(NOT _extension_name)
      set(_extension_name libbramble-webext.so)
    endif()
    if(TARGET ${_extension})
      _add_built_code("/${_extension_name}" ${_extension} 0100600)
    else()
      _add_file("/${_extension_name}" "${_extension}" 0100600)
    endif()
  endif()

  _add_property_file(/error.html BRAMBLE_ERROR_PAGE 0100600)

  # Shared libraries a player's desktop lacks, found by bramble beside itself
  # (cmake/ShippedLibraries.cmake); read, never run on their own.
  get_property(_shipped GLOBAL PROPERTY BRAMBLE_SHIPPED_LIBRARIES)
  foreach(_library IN LISTS _shipped)
    string(REPLACE "|" ";" _parts "${_library}")
    list(GET _parts 0 _soname)
    list(GET _parts 1 _file)
    _add_file("/${_soname}" "${_file}" 0100600)
  endforeach()

  get_property(_extra GLOBAL PROPERTY BRAMBLE_PACKAGE_EXTRA)
  foreach(_line IN LISTS _extra)
    string(REPLACE "|" ";" _parts "${_line}")
    list(LENGTH _parts _count)
    if(NOT _count EQUAL 3)
      message(FATAL_ERROR "BRAMBLE_PACKAGE_EXTRA: expected name|file|mode, got '${_line}'")
    endif()
    list(GET _parts 0 _name)
    list(GET _parts 1 _file)
    list(GET _parts 2 _mode)
    _add_file("${_name}" "${_file}" ${_mode})
  endforeach()
  # The targets that generate the torrent and the skin (files made by custom
  # commands elsewhere), and whatever other parts name.
  get_property(_extra_targets GLOBAL PROPERTY BRAMBLE_PACKAGE_DEPENDS)
  foreach(_target IN LISTS _extra_targets ITEMS demo_torrent skin_archive)
    if(TARGET ${_target})
      list(APPEND targets ${_target})
    endif()
  endforeach()

  # Channel and application numbers; stored without a leading slash, as shipped.
  if(EXISTS "${BRAMBLE_PACKAGE_UNION_DB}")
    _add_file(union.db "${BRAMBLE_PACKAGE_UNION_DB}" 0100600)
  endif()

  set(${out_entries} "${entries}" PARENT_SCOPE)
  set(${out_depends} "${depends}" PARENT_SCOPE)
  set(${out_targets} "${targets}" PARENT_SCOPE)
endfunction()
