# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# aarch64 Linux (arm64): 64-bit, long double is IEEE quad.
set(TOLVI_CROSS_TRIPLE aarch64-linux-gnu)
set(TOLVI_CROSS_PROCESSOR aarch64)
set(TOLVI_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
