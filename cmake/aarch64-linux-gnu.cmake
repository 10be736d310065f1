# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Cross-compiling for aarch64 Linux with Debian's g++-aarch64-linux-gnu.
# Linked statically so qemu-aarch64 runs the binary without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Boost.Multiprecision is header-only: the host's headers serve.
set(TOLVI_HEADER_ONLY_BOOST /usr/include/boost)
