# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# s390x Linux: 64-bit big-endian, long double is IEEE quad.
set(TOLVI_CROSS_TRIPLE s390x-linux-gnu)
set(TOLVI_CROSS_PROCESSOR s390x)
set(TOLVI_CROSS_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
