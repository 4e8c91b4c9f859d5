# The web page (make web): build-web/site/ holds index.html, the program as WebAssembly with its
# JavaScript, and the page's own scripts (its cell painter among them) and style: nothing from
# elsewhere. The site asks no other server for anything and works from any static server.

set(ZORBL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ZORBL_PAGE_DIR ${PROJECT_SOURCE_DIR}/host/web/page)

# Asyncify instruments what may be on the stack when the program waits (host/web/page_bridge.hpp's
# EM_ASYNC_JS calls: the page's events, its timers, its start, its files). It follows direct calls
# up from those by itself; the calls through a pointer it is told to ignore
# (ASYNCIFY_IGNORE_INDIRECT), since nearly every function may reach one and instrumenting them all
# costs a third of the program's size and time. The functions below are those that make such a
# call on the way to a wait, each with why; one left out ends the run with "unreachable" at its
# first wait, and the page's end-to-end tests in the three engines make each kind of wait (a key,
# the exit screen's frames, a file's open and write, the start and the end). The names are the
# functions' own as the WebAssembly's names show them, before the final optimisation; a "*" stands
# for any text (argument lists, and a comma, which the list cannot hold).
set(ZORBL_ASYNCIFY_ADD
  # The run: main calls the session through emscripten's exception wrappers (invoke_*, which
  # come back into the program through dynCall_*), and the session gets its platform (which waits
  # for the page's start) and runs the editor through a std::function.
  main
  "dynCall_*"
  "host::run_session*"
  "std::__2::__function::__func*main::$_0*"
  # Functions that the optimiser merged into one and that call their differing part through the
  # table: read_key, move_cursor and their kin, on the way to a key.
  "byn$mgfn-shared$*"
  # The console's calls into its host: the keys (console::KeySource, host::RunLoop), the
  # pictures paced to the frames (console::Display, host::PacedDisplay), the files
  # (console::FileHost, host::PageFiles), each a virtual call, and the run's end through them.
  "console::Console::*"
  "console::Keyboard::*"
  "console::NumberInput::*"
  "console::FileTable::*"
  "console::RunControl::*"
  "host::RunLoop::*"
  "host::PacedDisplay::*"
  "host::PageFiles::*"
  "host::PagePlatform::*"
  # The editor's screens, which wait through the console.
  "editor::*")
list(JOIN ZORBL_ASYNCIFY_ADD "\n" ZORBL_ASYNCIFY_ADD_LINES)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify-add.txt "${ZORBL_ASYNCIFY_ADD_LINES}\n")

# The program: blocking waits through asyncify (host/web/page_bridge.hpp says why), no eval of any
# string (DYNAMIC_EXECUTION=0), no file system of emscripten's own (the page's files are the
# player's folder), an ES module that the page's script imports; optimised for size at the link,
# with the small allocator (the program allocates little).
add_executable(zorbl-edit app/web_main.cpp)
target_link_libraries(zorbl-edit PRIVATE zorbl_editor zorbl_host zorbl_build_options)
set_target_properties(zorbl-edit PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZORBL_SITE_DIR}
  LINK_DEPENDS ${CMAKE_BINARY_DIR}/asyncify-add.txt)
target_link_options(zorbl-edit PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IGNORE_INDIRECT=1
  -sASYNCIFY_ADD=@${CMAKE_BINARY_DIR}/asyncify-add.txt
  # emscripten's exception wrappers are imports that call back into the program, to a wait too.
  "-sASYNCIFY_IMPORTS=invoke_*"
  -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createZorblEdit
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -Oz -sMALLOC=emmalloc)

# The policy of the page, also sent as a header by scripts/web-serve: the page's own files only.
# WebAssembly needs 'wasm-unsafe-eval' (it compiles WebAssembly, it runs no string as a script);
# the screen's painter is a worker of the page's own (worker-src, which some browsers do not take
# from script-src).
set(ZORBL_WEB_CSP "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self' blob: data:; font-src 'self'; base-uri 'none'; form-action 'none'; object-src 'none'")
configure_file(${ZORBL_PAGE_DIR}/index.html.in ${ZORBL_SITE_DIR}/index.html @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/content-security-policy "${ZORBL_WEB_CSP}\n")

# The site's files besides the program.
set(ZORBL_PAGE_FILES zorbl-page.js screen-painter.js painter-worker.js cell-painter.js box-glyphs.js screen-words.js
  served-notice.js zorbl-page.css)
set(ZORBL_PAGE_SOURCES ${ZORBL_PAGE_FILES})
list(TRANSFORM ZORBL_PAGE_SOURCES PREPEND ${ZORBL_PAGE_DIR}/)
set(ZORBL_PAGE_OUTPUTS ${ZORBL_PAGE_FILES})
list(TRANSFORM ZORBL_PAGE_OUTPUTS PREPEND ${ZORBL_SITE_DIR}/)
add_custom_command(
  OUTPUT ${ZORBL_PAGE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_PAGE_SOURCES} ${ZORBL_SITE_DIR}
  DEPENDS ${ZORBL_PAGE_SOURCES}
  COMMENT "Putting the page into the site"
  VERBATIM)
add_custom_target(zorbl-web-site ALL DEPENDS ${ZORBL_PAGE_OUTPUTS})
add_dependencies(zorbl-web-site zorbl-edit)

# The site's texts for whoever unpacks its zip: README.txt (it must be served, and how; the version
# filled in), NEWS.md, the licence, and NOTICES.txt, the terms of the libraries that emscripten
# compiles into the program (licenses/NOTICES-web.txt).
set(VERSION ${PROJECT_VERSION})
configure_file(${ZORBL_PAGE_DIR}/README.txt ${ZORBL_SITE_DIR}/README.txt @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/licenses/NOTICES-web.txt ${ZORBL_SITE_DIR}/NOTICES.txt @ONLY)
add_custom_command(
  OUTPUT ${ZORBL_SITE_DIR}/LICENSE ${ZORBL_SITE_DIR}/NEWS.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS.md ${ZORBL_SITE_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS.md
  COMMENT "Putting the licence and NEWS.md into the site"
  VERBATIM)
add_custom_target(zorbl-web-texts DEPENDS ${ZORBL_SITE_DIR}/LICENSE ${ZORBL_SITE_DIR}/NEWS.md)
add_dependencies(zorbl-web-site zorbl-web-texts)

# build-web/zorbl-edit-VERSION-web.zip (make web-package): the site, the same bytes on every machine.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZORBL_WEB_ZIP ${CMAKE_BINARY_DIR}/zorbl-edit-${PROJECT_VERSION}-web.zip)
add_custom_target(zorbl-web-package
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip ${ZORBL_WEB_ZIP}
    ${ZORBL_SITE_DIR} zorbl-edit-${PROJECT_VERSION}-web
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS zorbl-web-site
  COMMENT "Packing the site into zorbl-edit-${PROJECT_VERSION}-web.zip"
  VERBATIM)
