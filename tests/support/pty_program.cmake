# zorbl_pty_program: the one pseudo-terminal runner (pty_program) and its emulated terminal
# (vterm_screen), without a test framework, for the end-to-end tests, the benchmarks and the
# screenshot tool alike. Each of them includes this file; the library is made once per build.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ZORBL_PTY_VTERM REQUIRED IMPORTED_TARGET GLOBAL vterm)

set(ZORBL_PTY_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pty_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vterm_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unprivileged.cpp)
add_library(zorbl_pty_program STATIC ${ZORBL_PTY_PROGRAM_SOURCES})
target_include_directories(zorbl_pty_program PUBLIC ${PROJECT_SOURCE_DIR})
# zorbl_host: the UTF-8 writer of the emulated screen's text; util: openpty.
target_link_libraries(zorbl_pty_program PUBLIC zorbl_host PkgConfig::ZORBL_PTY_VTERM util PRIVATE zorbl_build_options)
