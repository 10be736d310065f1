# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# i386 Linux: 32-bit, long double is x87's own, doubles evaluated in x87 registers.
set(TOLVI_CROSS_TRIPLE i686-linux-gnu)
set(TOLVI_CROSS_PROCESSOR i686)
set(TOLVI_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
