# How `orlith` is linked on Linux so that a run keeps few pages resident.
#
# One executable holds the compiler, the machine, the formatter, the language
# server, the package tools and the GUI, but `orlith run` executes only a few
# hundred kilobytes of it. The kernel maps file pages around every page a
# process touches, so code that runs scattered over 3 MB of text keeps most of
# it resident. Two things gather it:
#
# - the C++ library is linked into the executable, so only the parts used
#   are loaded, with no symbol look-ups at start;
# - every function is compiled into a section of its own, and lld lays out
#   first the functions named in cmake/orlith.order (those the programs of
#   bench/compare run; scripts/link_order.py writes the list). A name the
#   list holds that no longer exists is ignored; a function missing from it
#   only lands among the rest.
#
# Sanitizer and fuzzing builds link as the tools expect; without lld the
# order is the linker's own. The Windows build is static already.

set(ORLITH_LEAN_LINK OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ORLITH_SANITIZE AND NOT ORLITH_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(ORLITH_LEAN_LINK ON)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ORLITH_HAVE_LLD)
  if(ORLITH_HAVE_LLD)
    add_compile_options(-ffunction-sections)
  endif()
endif()

# orlith_lean_executable(target): links `target` as described above.
function(orlith_lean_executable target)
  if(NOT ORLITH_LEAN_LINK)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  if(ORLITH_HAVE_LLD)
    set(order ${PROJECT_SOURCE_DIR}/cmake/orlith.order)
    target_link_options(${target} PRIVATE -fuse-ld=lld
      "LINKER:--symbol-ordering-file=${order}" "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
  endif()
endfunction()
