# build/zorbl-edit-VERSION-linux-ARCH.tar.gz (make linux-package): one folder of that name, the
# installed tree of the program (bin/zorbl-edit, stripped; share/man/man6/zorbl-edit.6.gz;
# share/bash-completion/completions/zorbl-edit) and README.md, so that unpacking it into a prefix
# without its folder (tar --strip-components=1 -C ~/.local) installs it there.
set(ZORBL_LINUX_PACKAGE_NAME zorbl-edit-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(ZORBL_LINUX_PACKAGE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/linux-package)
set(ZORBL_LINUX_TARBALL ${CMAKE_CURRENT_BINARY_DIR}/${ZORBL_LINUX_PACKAGE_NAME}.tar.gz)
set(ZORBL_LINUX_PACKAGE_DIR ${ZORBL_LINUX_PACKAGE_ROOT}/${ZORBL_LINUX_PACKAGE_NAME})
add_custom_command(
  OUTPUT ${ZORBL_LINUX_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORBL_LINUX_PACKAGE_ROOT}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${ZORBL_LINUX_PACKAGE_DIR} --strip > /dev/null
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${ZORBL_LINUX_PACKAGE_DIR}/README.md
  COMMAND ${CMAKE_COMMAND} -DROOT=${ZORBL_LINUX_PACKAGE_ROOT} -DFOLDER=${ZORBL_LINUX_PACKAGE_NAME}
          -DARCHIVE=${ZORBL_LINUX_TARBALL} -P ${PROJECT_SOURCE_DIR}/cmake/pack_tarball.cmake
  DEPENDS zorbl-edit zorbl-man-page ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/completions/zorbl-edit
          ${PROJECT_SOURCE_DIR}/cmake/pack_tarball.cmake
  COMMENT "Packing ${ZORBL_LINUX_TARBALL}"
  VERBATIM)
add_custom_target(zorbl-linux-package DEPENDS ${ZORBL_LINUX_TARBALL})
