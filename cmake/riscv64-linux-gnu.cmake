# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# riscv64 Linux: long double is IEEE quad, the default NaN is positive.
set(TOLVI_CROSS_TRIPLE riscv64-linux-gnu)
set(TOLVI_CROSS_PROCESSOR riscv64)
set(TOLVI_CROSS_QEMU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
