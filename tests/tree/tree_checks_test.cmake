cmake_minimum_required(VERSION 3.22)
# The format and shell checks on fixtures that keep to the rules and that stray from them: each check
# fails on the strayed file, naming it, and passes the tidy one; the files it reads are found by what
# they are, and the fixtures never count as the tree's own.
# Usage: cmake -DROOT=<source root> -DCLANG_FORMAT=<clang-format 14> -DSHELLCHECK=<shellcheck> -P tree_checks_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)
# A folder of its own to write in, in the temporary directory: the build tree may belong to another
# user than the one who runs the tests.
if(NOT "$ENV{TMPDIR}" STREQUAL "")
  set(temporary "$ENV{TMPDIR}")
else()
  set(temporary "/tmp")
endif()
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef suffix)
set(work "${temporary}/zorbl-tree-checks-${suffix}")
file(MAKE_DIRECTORY "${work}")
set(fixtures "${CMAKE_CURRENT_LIST_DIR}/fixtures")
set(faults "")

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    set(faults "${faults}\n  ${what}: got '${actual}', expected '${expected}'" PARENT_SCOPE)
  endif()
endfunction()

zorbl_tree_sources("${fixtures}" sources)
expect_equal("the sources found" "${sources}" "${fixtures}/host/strayed.cpp;${fixtures}/host/tidy.cpp")
zorbl_tree_shell_scripts("${fixtures}" scripts)
expect_equal("the shell scripts found (not the python one)" "${scripts}"
             "${fixtures}/scripts/strayed;${fixtures}/scripts/tidy")
zorbl_tree_sources("${ROOT}" tree_sources)
zorbl_tree_shell_scripts("${ROOT}" tree_scripts)
foreach(list_name tree_sources tree_scripts)
  string(FIND "${${list_name}}" "/tests/tree/fixtures/" at)
  expect_equal("a fixture among the tree's own (${list_name})" "${at}" "-1")
endforeach()
# A tree whose path holds the characters of a regular expression and of a glob: its fixtures are
# still not its own, and its files are found.
set(odd_root "${work}/a+b (c)[d]^$*?")
file(REMOVE_RECURSE "${odd_root}")
file(COPY "${fixtures}/host/tidy.cpp" DESTINATION "${odd_root}/console")
file(COPY "${fixtures}/host/strayed.cpp" DESTINATION "${odd_root}/tests/tree/fixtures/host")
file(COPY "${fixtures}/scripts/tidy" DESTINATION "${odd_root}/scripts")
file(COPY "${fixtures}/scripts/strayed" DESTINATION "${odd_root}/tests/tree/fixtures/scripts")
zorbl_tree_sources("${odd_root}" odd_sources)
expect_equal("the sources found under a path with ( + [ ^ $ * ?" "${odd_sources}" "${odd_root}/console/tidy.cpp")
zorbl_tree_shell_scripts("${odd_root}" odd_scripts)
expect_equal("the shell scripts found under a path with ( + [ ^ $ * ?" "${odd_scripts}" "${odd_root}/scripts/tidy")
file(REMOVE_RECURSE "${work}")
list(FIND tree_sources "${ROOT}/console/number_scan.cpp" at)
if(at EQUAL -1)
  set(faults "${faults}\n  console/number_scan.cpp is not among the tree's sources")
endif()
list(FIND tree_scripts "${ROOT}/scripts/install-deps" at)
if(at EQUAL -1)
  set(faults "${faults}\n  scripts/install-deps is not among the tree's shell scripts")
endif()

# Runs a check; sets `<prefix>_failed` and `<prefix>_output`.
function(run_check prefix script)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures} -DCLANG_FORMAT=${CLANG_FORMAT}
                          -DSHELLCHECK=${SHELLCHECK} ${ARGN} -P ${CMAKE_CURRENT_LIST_DIR}/${script}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${prefix}_failed "${failed}" PARENT_SCOPE)
  set(${prefix}_output "${output}" PARENT_SCOPE)
endfunction()

run_check(format check_format.cmake)
if(NOT format_failed OR NOT format_output MATCHES "1 file\\(s\\) stray" OR NOT format_output MATCHES "host/strayed.cpp"
   OR format_output MATCHES "host/tidy.cpp")
  set(faults "${faults}\n  the format check on the fixtures did not fail on host/strayed.cpp alone:\n${format_output}")
endif()
run_check(format_tidy check_format.cmake "-DFILES=${fixtures}/host/tidy.cpp")
if(format_tidy_failed)
  set(faults "${faults}\n  the format check failed on host/tidy.cpp:\n${format_tidy_output}")
endif()
run_check(shell check_shell.cmake)
if(NOT shell_failed OR NOT shell_output MATCHES "scripts/strayed line 4" OR NOT shell_output MATCHES "SC2086"
   OR shell_output MATCHES "scripts/tidy")
  set(faults "${faults}\n  the shell check on the fixtures did not fail on scripts/strayed alone:\n${shell_output}")
endif()
run_check(shell_tidy check_shell.cmake "-DFILES=${fixtures}/scripts/tidy")
if(shell_tidy_failed)
  set(faults "${faults}\n  the shell check failed on scripts/tidy:\n${shell_tidy_output}")
endif()

if(faults)
  message(FATAL_ERROR "The tree's checks went wrong:${faults}")
endif()
message(STATUS "The format and shell checks fail on the strayed fixtures and pass the tidy ones")
