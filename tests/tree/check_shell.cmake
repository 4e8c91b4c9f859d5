cmake_minimum_required(VERSION 3.22)
# Fails, with shellcheck's findings, when a shell script of the tree has any.
# Usage: cmake -DROOT=<source root> -DSHELLCHECK=<shellcheck> -P check_shell.cmake
# FILES=<list> checks those files in place of the tree's scripts (the check's own cases do).
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)
if(NOT SHELLCHECK)
  message(FATAL_ERROR "check_shell: shellcheck was not found (make deps installs it)")
endif()
if(NOT DEFINED FILES)
  zorbl_tree_shell_scripts("${ROOT}" FILES)
endif()
list(LENGTH FILES checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "check_shell: no shell script found under ${ROOT}")
endif()
execute_process(COMMAND ${SHELLCHECK} --external-sources ${FILES} WORKING_DIRECTORY "${ROOT}"
                OUTPUT_VARIABLE findings ERROR_VARIABLE findings RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "shellcheck found what to mend:\n${findings}")
endif()
message(STATUS "${checked} shell scripts pass shellcheck")
