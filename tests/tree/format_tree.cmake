cmake_minimum_required(VERSION 3.22)
# Lays every C and C++ source of the tree out as .clang-format says, with clang-format 14.
# Usage: cmake -DROOT=<source root> -P format_tree.cmake
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)
find_program(CLANG_FORMAT NAMES clang-format-14 REQUIRED)
zorbl_tree_sources("${ROOT}" files)
execute_process(COMMAND ${CLANG_FORMAT} --style=file -i ${files} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "format_tree: ${CLANG_FORMAT} failed")
endif()
list(LENGTH files count)
message(STATUS "${count} sources laid out as .clang-format says")
