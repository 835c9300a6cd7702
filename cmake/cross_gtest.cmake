# GoogleTest for a cross build: compiled for the target from the sources of
# Debian's googletest package (which names its targets GTest::gtest and friends).
set(ORLITH_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ORLITH_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# orlith_windows_pending(executable out_var): the GoogleTest option that
# leaves out the executable's cases listed in tests/windows_pending.txt, "*"
# when the whole executable is left out, else empty.
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/windows_pending.txt ORLITH_WINDOWS_PENDING REGEX "^[a-z_]+ ")
function(orlith_windows_pending name out)
  set(result "")
  foreach(line IN LISTS ORLITH_WINDOWS_PENDING)
    if(line MATCHES "^${name} (.+)$")
      if(CMAKE_MATCH_1 STREQUAL "*")
        set(result "*")
      else()
        set(result "--gtest_filter=-${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
