# build-windows/zorbl-edit-VERSION-windows-x64.zip: one folder, zorbl-edit-VERSION-windows-x64/, that
# holds zorbl-edit.exe (stripped of every symbol; its manifest and version information are
# resources, which stay), README.txt (docs/README-windows.txt) and zorbl-edit-manual.txt (the manual
# page formatted as plain text by groff), the texts with Windows line ends. Made on the build
# machine's tools: groff, sed, python3 (scripts/reproducible-zip) and the cross binutils' strip.
find_program(ZORBL_GROFF groff)
find_package(Python3 COMPONENTS Interpreter)
find_program(ZORBL_SED sed)
set(ZORBL_PACKAGE_NAME zorbl-edit-${PROJECT_VERSION}-windows-x64)
set(ZORBL_PACKAGE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/package)
set(ZORBL_PACKAGE_DIR ${ZORBL_PACKAGE_ROOT}/${ZORBL_PACKAGE_NAME})
set(ZORBL_WINDOWS_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${ZORBL_PACKAGE_NAME}.zip)
if(ZORBL_GROFF AND Python3_Interpreter_FOUND AND ZORBL_SED AND CMAKE_STRIP)
  add_custom_command(
    OUTPUT ${ZORBL_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORBL_PACKAGE_ROOT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORBL_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorbl-edit> ${ZORBL_PACKAGE_DIR}/zorbl-edit.exe
    # The symbols and the debugging information stay in the build's copy.
    COMMAND ${CMAKE_STRIP} --strip-all ${ZORBL_PACKAGE_DIR}/zorbl-edit.exe
    COMMAND ${ZORBL_SED} "s/$/\\r/" ${PROJECT_SOURCE_DIR}/docs/README-windows.txt > ${ZORBL_PACKAGE_DIR}/README.txt
    # No escape sequences, no overstriking (-P-cbou), no word broken by a hyphen at the end of a
    # line (-rHY=0): plain text that Notepad shows as it is, and finds words in.
    COMMAND ${ZORBL_GROFF} -man -rHY=0 -Tutf8 -P-cbou ${ZORBL_MAN_PAGE} | ${ZORBL_SED} "s/$/\\r/"
            > ${ZORBL_PACKAGE_DIR}/zorbl-edit-manual.txt
    # The same bytes from every build of the same files.
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip ${ZORBL_WINDOWS_ZIP}
            ${ZORBL_PACKAGE_DIR} ${ZORBL_PACKAGE_NAME}
    DEPENDS zorbl-edit ${PROJECT_SOURCE_DIR}/docs/README-windows.txt ${ZORBL_MAN_PAGE}
            ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip
    COMMENT "Packing ${ZORBL_WINDOWS_ZIP}"
    VERBATIM)
  add_custom_target(zorbl-windows-package DEPENDS ${ZORBL_WINDOWS_ZIP})
else()
  add_custom_target(zorbl-windows-package
    COMMAND ${CMAKE_COMMAND} -E echo "The Windows package needs groff, sed and python3 (make windows-package)."
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
