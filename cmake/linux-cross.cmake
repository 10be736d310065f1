# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Cross-compiling for Linux with one of Debian's cross toolchains, for the
# targets scripts/cross lists; it says which with
#   TOLVI_CROSS_TRIPLE    the GNU triple (its g++-TRIPLE package), e.g. aarch64-linux-gnu
#   TOLVI_CROSS_QEMU      the qemu-user that runs it, e.g. aarch64
#   TOLVI_CROSS_COMPILER  g++ (TRIPLE-g++, the default) or clang++ (with --target=TRIPLE)
#   TOLVI_CROSS_LINK      static (the default), or dynamic
# Linked statically, qemu-user runs the binaries without a sysroot; linked
# dynamically, in the cross toolchain's folder. Either way the tests run
# under it as they would natively; TOLVI_CROSS_RUN is the command that
# runs a program of the target.
foreach(setting TOLVI_CROSS_TRIPLE TOLVI_CROSS_QEMU)
  if(NOT ${setting})
    message(FATAL_ERROR "${setting} is not set: build a cross target with scripts/cross")
  endif()
endforeach()
# The compiler checks' own projects read this file again, and need them too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVI_CROSS_TRIPLE TOLVI_CROSS_QEMU TOLVI_CROSS_COMPILER
     TOLVI_CROSS_LINK)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${TOLVI_CROSS_TRIPLE})
if(TOLVI_CROSS_COMPILER STREQUAL "clang++")
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_CXX_COMPILER_TARGET ${TOLVI_CROSS_TRIPLE})
else()
  set(CMAKE_CXX_COMPILER ${TOLVI_CROSS_TRIPLE}-g++)
endif()
if(NOT TOLVI_CROSS_LINK STREQUAL "dynamic")
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVI_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(TOLVI_CROSS_EMULATOR qemu-${TOLVI_CROSS_QEMU} REQUIRED)
if(TOLVI_CROSS_LINK STREQUAL "dynamic")
  set(TOLVI_CROSS_RUN ${TOLVI_CROSS_EMULATOR} -L /usr/${TOLVI_CROSS_TRIPLE} CACHE INTERNAL "")
else()
  set(TOLVI_CROSS_RUN ${TOLVI_CROSS_EMULATOR} CACHE INTERNAL "")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVI_CROSS_RUN})
# Boost.Multiprecision is header-only: the host's headers serve.
set(TOLVI_HEADER_ONLY_BOOST /usr/include/boost)
