# build-windows/zorbl-edit-VERSION-windows-x64.zip: one folder, zorbl-edit-VERSION-windows-x64/, that
# holds zorbl-edit.exe (stripped of every symbol; its manifest and version information are
# resources, which stay), README.txt (docs/README-windows.txt, with the version filled in),
# zorbl-edit-manual.txt (the manual page formatted as plain text by groff), NEWS.txt, LICENSE.txt,
# and NOTICES.txt with the licence texts it names (the libraries linked into the program), the
# texts with Windows line ends. Made on the build machine's tools: groff, sed, python3
# (scripts/reproducible-zip) and the cross binutils' strip.
find_program(ZORBL_GROFF groff)
find_package(Python3 COMPONENTS Interpreter)
find_program(ZORBL_SED sed)
set(ZORBL_PACKAGE_NAME zorbl-edit-${PROJECT_VERSION}-windows-x64)
set(ZORBL_PACKAGE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/package)
set(ZORBL_PACKAGE_DIR ${ZORBL_PACKAGE_ROOT}/${ZORBL_PACKAGE_NAME})
set(ZORBL_WINDOWS_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${ZORBL_PACKAGE_NAME}.zip)
set(VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/licenses/NOTICES-windows.txt ${CMAKE_CURRENT_BINARY_DIR}/NOTICES-windows.txt @ONLY)
# The texts that go in as they are, but for their line ends: each source and its name in the zip.
set(ZORBL_WINDOWS_TEXTS
  ${PROJECT_SOURCE_DIR}/NEWS.md NEWS.txt
  ${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt
  ${CMAKE_CURRENT_BINARY_DIR}/NOTICES-windows.txt NOTICES.txt
  ${PROJECT_SOURCE_DIR}/licenses/GPL-3 GPL-3.txt
  ${PROJECT_SOURCE_DIR}/licenses/GCC-exception-3.1 GCC-exception-3.1.txt)
set(ZORBL_WINDOWS_TEXT_COMMANDS "")
set(ZORBL_WINDOWS_TEXT_SOURCES "")
while(ZORBL_WINDOWS_TEXTS)
  list(POP_FRONT ZORBL_WINDOWS_TEXTS text name)
  list(APPEND ZORBL_WINDOWS_TEXT_SOURCES ${text})
  list(APPEND ZORBL_WINDOWS_TEXT_COMMANDS
    COMMAND ${ZORBL_SED} "s/$/\\r/" ${text} > ${ZORBL_PACKAGE_DIR}/${name})
endwhile()
if(ZORBL_GROFF AND Python3_Interpreter_FOUND AND ZORBL_SED AND CMAKE_STRIP)
  add_custom_command(
    OUTPUT ${ZORBL_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORBL_PACKAGE_ROOT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORBL_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorbl-edit> ${ZORBL_PACKAGE_DIR}/zorbl-edit.exe
    # The symbols and the debugging information stay in the build's copy.
    COMMAND ${CMAKE_STRIP} --strip-all ${ZORBL_PACKAGE_DIR}/zorbl-edit.exe
    COMMAND ${ZORBL_SED} -e "s/zorbl-edit-VERSION-/zorbl-edit-${PROJECT_VERSION}-/g" -e "s/$/\\r/"
            ${PROJECT_SOURCE_DIR}/docs/README-windows.txt > ${ZORBL_PACKAGE_DIR}/README.txt
    ${ZORBL_WINDOWS_TEXT_COMMANDS}
    # No escape sequences, no overstriking (-P-cbou), no word broken by a hyphen at the end of a
    # line (-rHY=0): plain text that Notepad shows as it is, and finds words in.
    COMMAND ${ZORBL_GROFF} -man -rHY=0 -Tutf8 -P-cbou ${ZORBL_MAN_PAGE} | ${ZORBL_SED} "s/$/\\r/"
            > ${ZORBL_PACKAGE_DIR}/zorbl-edit-manual.txt
    # The same bytes from every build of the same files.
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip ${ZORBL_WINDOWS_ZIP}
            ${ZORBL_PACKAGE_DIR} ${ZORBL_PACKAGE_NAME}
    DEPENDS zorbl-edit ${PROJECT_SOURCE_DIR}/docs/README-windows.txt ${ZORBL_MAN_PAGE} ${ZORBL_WINDOWS_TEXT_SOURCES}
            ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip
    COMMENT "Packing ${ZORBL_WINDOWS_ZIP}"
    VERBATIM)
  add_custom_target(zorbl-windows-package DEPENDS ${ZORBL_WINDOWS_ZIP})
else()
  add_custom_target(zorbl-windows-package
    COMMAND ${CMAKE_COMMAND} -E echo "The Windows package needs groff, sed and python3 (make windows-package)."
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
