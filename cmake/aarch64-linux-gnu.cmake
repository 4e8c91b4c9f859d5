# Cross-builds the Linux program for ARM64 with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The program is one static-pie executable, as on x86-64. The tests, cross-built as well, run under
# qemu-aarch64 (Debian's qemu-user), which ctest and gtest_discover_tests put in front of each test
# program; their shared libraries come from the cross tool chain's own tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ZORBL_CROSS_TRIPLET aarch64-linux-gnu)
find_program(CMAKE_CXX_COMPILER NAMES ${ZORBL_CROSS_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${ZORBL_CROSS_TRIPLET}-gcc)

set(ZORBL_CROSS_ROOT /usr/${ZORBL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${ZORBL_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZORBL_QEMU_AARCH64 qemu-aarch64)
if(ZORBL_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORBL_QEMU_AARCH64} -L ${ZORBL_CROSS_ROOT})
endif()
