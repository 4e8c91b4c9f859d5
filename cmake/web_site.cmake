# The web page (make web): build-web/site/ holds index.html, the program as WebAssembly with its
# JavaScript, the page's script and style, and the terminal widget (@xterm/xterm from the npm
# registry, pinned by host/web/page/package-lock.json and installed with `npm ci`). The site asks no
# other server for anything and works from any static server.

set(ZORBL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ZORBL_PAGE_DIR ${PROJECT_SOURCE_DIR}/host/web/page)

# The program: blocking waits through asyncify (host/web/page_bridge.hpp says why), no eval of any
# string (DYNAMIC_EXECUTION=0), no file system of emscripten's own (the page's files are the
# player's folder), an ES module that the page's script imports.
add_executable(zorbl-edit app/web_main.cpp)
target_link_libraries(zorbl-edit PRIVATE zorbl_editor zorbl_host zorbl_build_options)
set_target_properties(zorbl-edit PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZORBL_SITE_DIR})
target_link_options(zorbl-edit PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createZorblEdit
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0)

# The policy of the page, also sent as a header by scripts/web-serve: the page's own files only.
# WebAssembly needs 'wasm-unsafe-eval' (it compiles WebAssembly, it runs no string as a script);
# the widget writes its measures and colours into style elements it makes, which 'unsafe-inline'
# for styles (and for styles alone) allows.
set(ZORBL_WEB_CSP "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; connect-src 'self'; img-src 'self' blob: data:; font-src 'self'; base-uri 'none'; form-action 'none'; object-src 'none'")
configure_file(${ZORBL_PAGE_DIR}/index.html.in ${ZORBL_SITE_DIR}/index.html @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/content-security-policy "${ZORBL_WEB_CSP}\n")

# The widget from the npm registry, exactly as the lock file pins it, in the build tree.
find_program(ZORBL_NPM npm REQUIRED)
set(ZORBL_NPM_DIR ${CMAKE_BINARY_DIR}/npm)
set(ZORBL_XTERM ${ZORBL_NPM_DIR}/node_modules/@xterm)
add_custom_command(
  OUTPUT ${ZORBL_XTERM}/xterm/lib/xterm.mjs ${ZORBL_XTERM}/addon-webgl/lib/addon-webgl.mjs
    ${ZORBL_XTERM}/xterm/css/xterm.css ${ZORBL_XTERM}/xterm/LICENSE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORBL_NPM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_PAGE_DIR}/package.json ${ZORBL_PAGE_DIR}/package-lock.json ${ZORBL_NPM_DIR}
  COMMAND ${ZORBL_NPM} ci --prefix ${ZORBL_NPM_DIR} --no-audit --no-fund --ignore-scripts --loglevel=error
  DEPENDS ${ZORBL_PAGE_DIR}/package.json ${ZORBL_PAGE_DIR}/package-lock.json
  COMMENT "Installing the terminal widget (npm ci)"
  VERBATIM)

# The site's files besides the program. The widget's modules are named .js, which every static
# server serves as JavaScript.
set(ZORBL_SITE_FILES
  ${ZORBL_PAGE_DIR}/zorbl-page.js ${ZORBL_PAGE_DIR}/zorbl-page.css
  ${ZORBL_XTERM}/xterm/lib/xterm.mjs ${ZORBL_XTERM}/xterm/css/xterm.css ${ZORBL_XTERM}/xterm/LICENSE
  ${ZORBL_XTERM}/addon-webgl/lib/addon-webgl.mjs)
add_custom_command(
  OUTPUT ${ZORBL_SITE_DIR}/zorbl-page.js ${ZORBL_SITE_DIR}/zorbl-page.css ${ZORBL_SITE_DIR}/xterm/xterm.js
    ${ZORBL_SITE_DIR}/xterm/addon-webgl.js ${ZORBL_SITE_DIR}/xterm/xterm.css ${ZORBL_SITE_DIR}/xterm/LICENSE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORBL_SITE_DIR}/xterm
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_PAGE_DIR}/zorbl-page.js ${ZORBL_PAGE_DIR}/zorbl-page.css ${ZORBL_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_XTERM}/xterm/lib/xterm.mjs ${ZORBL_SITE_DIR}/xterm/xterm.js
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_XTERM}/addon-webgl/lib/addon-webgl.mjs ${ZORBL_SITE_DIR}/xterm/addon-webgl.js
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_XTERM}/xterm/css/xterm.css ${ZORBL_XTERM}/xterm/LICENSE ${ZORBL_SITE_DIR}/xterm
  DEPENDS ${ZORBL_SITE_FILES}
  COMMENT "Putting the page and the widget into the site"
  VERBATIM)
add_custom_target(zorbl-web-site ALL
  DEPENDS ${ZORBL_SITE_DIR}/zorbl-page.js ${ZORBL_SITE_DIR}/xterm/xterm.js ${ZORBL_SITE_DIR}/xterm/addon-webgl.js)
add_dependencies(zorbl-web-site zorbl-edit)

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
