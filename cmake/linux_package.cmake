# build/zorbl-edit-VERSION-linux-ARCH.tar.gz (make linux-package): one folder of that name, the
# installed tree of the program (bin/zorbl-edit, stripped; share/man/man6/zorbl-edit.6.gz;
# share/bash-completion/completions/zorbl-edit; share/doc/zorbl-edit/: the README with its pictures,
# NEWS.md and the copyright), and beside the copyright the licence texts that it names (LICENSE,
# LGPL-2.1, GPL-3, GCC-exception-3.1), which a Debian system keeps elsewhere. Unpacking it into a
# prefix without its folder (tar --strip-components=1 -C ~/.local) installs it there, and changes
# none of the prefix's folders: the tarball holds its files and no folder but its own top one
# (cmake/pack_tarball.cmake).
set(ZORBL_LINUX_PACKAGE_NAME zorbl-edit-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(ZORBL_LINUX_PACKAGE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/linux-package)
set(ZORBL_LINUX_TARBALL ${CMAKE_CURRENT_BINARY_DIR}/${ZORBL_LINUX_PACKAGE_NAME}.tar.gz)
set(ZORBL_LINUX_PACKAGE_DIR ${ZORBL_LINUX_PACKAGE_ROOT}/${ZORBL_LINUX_PACKAGE_NAME})
set(ZORBL_LINUX_LICENCE_TEXTS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/licenses/LGPL-2.1
    ${PROJECT_SOURCE_DIR}/licenses/GPL-3 ${PROJECT_SOURCE_DIR}/licenses/GCC-exception-3.1)
add_custom_command(
  OUTPUT ${ZORBL_LINUX_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORBL_LINUX_PACKAGE_ROOT}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${ZORBL_LINUX_PACKAGE_DIR} --strip > /dev/null
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBL_LINUX_LICENCE_TEXTS}
          ${ZORBL_LINUX_PACKAGE_DIR}/${CMAKE_INSTALL_DOCDIR}
  COMMAND ${CMAKE_COMMAND} -DROOT=${ZORBL_LINUX_PACKAGE_ROOT} -DFOLDER=${ZORBL_LINUX_PACKAGE_NAME}
          -DARCHIVE=${ZORBL_LINUX_TARBALL} -P ${PROJECT_SOURCE_DIR}/cmake/pack_tarball.cmake
  DEPENDS zorbl-edit zorbl-docs ${ZORBL_LINUX_LICENCE_TEXTS} ${ZORBL_COPYRIGHT} ${PROJECT_SOURCE_DIR}/NEWS.md
          ${ZORBL_USER_DOC_DIR}/README.md ${PROJECT_SOURCE_DIR}/completions/zorbl-edit
          ${PROJECT_SOURCE_DIR}/cmake/pack_tarball.cmake
  COMMENT "Packing ${ZORBL_LINUX_TARBALL}"
  VERBATIM)
add_custom_target(zorbl-linux-package DEPENDS ${ZORBL_LINUX_TARBALL})
