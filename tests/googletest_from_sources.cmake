# GoogleTest from Debian's sources (googletest), built with the build's own compiler, for the cross
# builds have no GoogleTest of their target, and with its own flags: the project's warnings
# (zorbl_build_options) are not for it. Sets ZORBL_GOOGLETEST_FOUND; without the sources the
# program still builds, and `make test` installs them and configures again.
set(ZORBL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the cross builds' tests")
if(NOT EXISTS ${ZORBL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No GoogleTest sources in ${ZORBL_GOOGLETEST_SOURCE}: the cross build's tests are not built")
  set(ZORBL_GOOGLETEST_FOUND OFF)
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZORBL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(ZORBL_GOOGLETEST_FOUND ON)
