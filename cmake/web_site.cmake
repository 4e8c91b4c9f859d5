# The web page (make web): build-web/site/ holds index.html, the program as WebAssembly with its
# JavaScript, and the page's own scripts (its cell painter among them) and style: nothing from
# elsewhere. The site asks no other server for anything and works from any static server.

set(ZORBL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ZORBL_PAGE_DIR ${PROJECT_SOURCE_DIR}/host/web/page)

# The program: blocking waits through asyncify (host/web/page_bridge.hpp says why), no eval of any
# string (DYNAMIC_EXECUTION=0), no file system of emscripten's own (the page's files are the
# player's folder), an ES module that the page's script imports; optimised for size at the link,
# with the small allocator (the program allocates little).
add_executable(zorbl-edit app/web_main.cpp)
target_link_libraries(zorbl-edit PRIVATE zorbl_editor zorbl_host zorbl_build_options)
set_target_properties(zorbl-edit PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZORBL_SITE_DIR})
target_link_options(zorbl-edit PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createZorblEdit
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -Oz -sMALLOC=emmalloc)

# The policy of the page, also sent as a header by scripts/web-serve: the page's own files only.
# WebAssembly needs 'wasm-unsafe-eval' (it compiles WebAssembly, it runs no string as a script).
set(ZORBL_WEB_CSP "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; connect-src 'self'; img-src 'self' blob: data:; font-src 'self'; base-uri 'none'; form-action 'none'; object-src 'none'")
configure_file(${ZORBL_PAGE_DIR}/index.html.in ${ZORBL_SITE_DIR}/index.html @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/content-security-policy "${ZORBL_WEB_CSP}\n")

# The site's files besides the program.
set(ZORBL_PAGE_FILES zorbl-page.js cell-painter.js box-glyphs.js screen-words.js served-notice.js zorbl-page.css)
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
