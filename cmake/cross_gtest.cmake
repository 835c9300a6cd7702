# GoogleTest for a cross build: compiled for the target from the sources of
# Debian's googletest package (which names its targets GTest::gtest and friends).
set(ORLITH_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ORLITH_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# orlith_linux_only_filter(executable out_var): the GoogleTest option that
# leaves out the executable's cases listed in tests/linux_only_unit_tests.txt,
# "*" when the whole executable is left out, else empty.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/linux_only_unit_tests.txt)
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/linux_only_unit_tests.txt ORLITH_LINUX_ONLY_TESTS REGEX "^[a-z_]+ ")
function(orlith_linux_only_filter name out)
  set(result "")
  foreach(line IN LISTS ORLITH_LINUX_ONLY_TESTS)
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
