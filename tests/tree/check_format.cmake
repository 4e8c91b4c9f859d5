cmake_minimum_required(VERSION 3.22)
# Fails, naming each one, when a C or C++ source strays from the tree's format (.clang-format).
# Usage: cmake -DROOT=<source root> -DCLANG_FORMAT=<clang-format 14> -P check_format.cmake
# FILES=<list> checks those files in place of the tree's sources (the check's own cases do).
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "check_format: clang-format 14 was not found (Debian: clang-format-14; make deps installs it)")
endif()
# Another version of clang-format lays the same code out otherwise: only the one the format was made
# with can say that a file strays.
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed OR NOT version MATCHES "version 14\\.")
  message(FATAL_ERROR "check_format: ${CLANG_FORMAT} is not clang-format 14 (${version})")
endif()
if(NOT DEFINED FILES)
  zorbl_tree_sources("${ROOT}" FILES)
endif()
# One run over every file: clang-format names each place where a file strays.
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${FILES}
                RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" places "${report}")
set(strayed "")
foreach(place IN LISTS places)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${place}")
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  list(APPEND strayed "${name}")
endforeach()
list(REMOVE_DUPLICATES strayed)
if(failed AND NOT strayed)
  message(FATAL_ERROR "check_format: ${CLANG_FORMAT} failed:\n${report}")
endif()
list(LENGTH strayed count)
if(count GREATER 0)
  list(JOIN strayed "\n  " text)
  message(FATAL_ERROR "${count} file(s) stray from .clang-format (clang-format-14 -i FILE mends one):\n  ${text}")
endif()
list(LENGTH FILES checked)
message(STATUS "${checked} sources keep to .clang-format")
