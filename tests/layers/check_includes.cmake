cmake_minimum_required(VERSION 3.22)
# Fails, naming each one, when a product source includes what its layer may not (include_rules.cmake).
# Usage: cmake -DROOT=<source root> -P check_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/include_rules.cmake)
if(NOT IS_DIRECTORY "${ROOT}/host" OR NOT IS_DIRECTORY "${ROOT}/console")
  message(FATAL_ERROR "check_includes: ROOT (${ROOT}) is not the source root")
endif()
zorbl_include_breaches("${ROOT}" breaches)
list(LENGTH breaches count)
if(count GREATER 0)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "${count} include(s) against the layers' rules:\n  ${text}")
endif()
message(STATUS "Every include of app/, editor/, console/ and host/ keeps to the layers' rules")
