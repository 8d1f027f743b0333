# Libraries the shipped programs need that a player's desktop does not have.

# bramble_link_statically(<imported target> <name> [<dependencies>...])
# Makes every user of <imported target> link Debian's lib<name>.a instead of
# the shared library, with <dependencies> after it.
function(bramble_link_statically target name)
  find_library(_archive_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${_archive_${name}} ${ARGN})
endfunction()

# bramble_link_runtime_statically(<target>)
# A program the package carries links libstdc++ in: the build host's is GCC 12's,
# newer than an older desktop's (tools/runtime/symbol_floor.py checks the
# package). The copy stays private to the program, so the toolkit and the web
# engine, which load the system's, never bind to it. libgcc_s stays shared: it
# is on every desktop, and the crash sender's libunwind brings its own unwinder
# entry points, which a static libgcc would define a second time. Sanitizer
# builds (tests only, never shipped) keep the shared runtime the sanitizers
# expect.
function(bramble_link_runtime_statically target)
  if(NOT WIN32 AND NOT BRAMBLE_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ LINKER:--exclude-libs,ALL)
    # libstdc++'s one need of a newer C library, met inside (base/runtime).
    target_link_libraries(${target} PRIVATE runtime_floor)
  endif()
endfunction()
