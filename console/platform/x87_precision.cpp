// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The x87 unit's precision, the one floating-point fact a platform decides:
// Linux starts a process rounding to all 64 bits of the significand, but
// Windows, FreeBSD and NetBSD start it rounding to 53, and then the game's
// long double would be a double in disguise (0.4 litres would score 0).
#include "console/platform/platform.h"

void platform_prepare_arithmetic() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x300U;  // precision control: 64-bit significand
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}
