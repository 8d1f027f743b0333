# Writes a C++ header naming every control of one window layout, so the
# window code names a control by a constant and a name the layout lacks is a
# build error instead of a lookup that finds nothing.
#   cmake -DLAYOUT=<layout.xml> -DHEADER=<out.h> -DNAMESPACE=<ns> -P control_ids.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var LAYOUT HEADER NAMESPACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "control_ids.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${LAYOUT}" xml)
# Every element with a name except the font table (its names are font faces).
string(REGEX MATCHALL "<[A-Za-z]+[^>]*[ \t\r\n]name=\"[^\"]*\"" tags "${xml}")

get_filename_component(layout_file "${LAYOUT}" NAME)
set(body "")
set(seen "")
foreach(tag IN LISTS tags)
  if(tag MATCHES "^<Font[ \t\r\n]")
    continue()
  endif()
  string(REGEX REPLACE ".*[ \t\r\n]name=\"([^\"]*)\"$" "\\1" name "${tag}")
  if(NOT name MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "${layout_file}: control name '${name}' is not a valid identifier part")
  endif()
  # btnStart -> kBtnStart, _pgsbar -> kPgsbar, ctr_prepair -> kCtrPrepair.
  string(REPLACE "_" ";" parts "${name}")
  set(constant "k")
  foreach(part IN LISTS parts)
    if(part STREQUAL "")
      continue()
    endif()
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND constant "${first}${rest}")
  endforeach()
  if(constant IN_LIST seen)
    message(FATAL_ERROR "${layout_file}: two controls map to ${constant}")
  endif()
  list(APPEND seen "${constant}")
  string(APPEND body "inline constexpr char ${constant}[] = \"${name}\";\n")
endforeach()

set(text "// Generated from ${layout_file} by control_ids.cmake; edit the layout, not this file.
#pragma once

namespace ${NAMESPACE} {

// The named controls of ${layout_file}.
${body}
}  // namespace ${NAMESPACE}
")
# Rewrite only on change so the code that includes it is not rebuilt for nothing.
if(EXISTS "${HEADER}")
  file(READ "${HEADER}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${HEADER}" "${text}")
