# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Cross-compiling for Linux with one of Debian's g++-TRIPLE packages; the
# file for each target sets TOLVI_CROSS_TRIPLE and TOLVI_CROSS_PROCESSOR
# and includes this one. Linked statically, so qemu-user runs the binaries
# without a sysroot, and the tests run under it as they would natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TOLVI_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${TOLVI_CROSS_TRIPLE}-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVI_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(TOLVI_CROSS_EMULATOR qemu-${TOLVI_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVI_CROSS_EMULATOR})
# Boost.Multiprecision is header-only: the host's headers serve.
set(TOLVI_HEADER_ONLY_BOOST /usr/include/boost)
