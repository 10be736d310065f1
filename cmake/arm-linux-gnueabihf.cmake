# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# armhf Linux: 32-bit, long double is double.
set(TOLVI_CROSS_TRIPLE arm-linux-gnueabihf)
set(TOLVI_CROSS_PROCESSOR arm)
set(TOLVI_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
