// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The floating-point environment the game's arithmetic needs, set before any
// of it runs, whatever the process started with:
// - IEEE behaviour: start-up code linked with -ffast-math sets
//   flush-to-zero and denormals-are-zero (SSE's MXCSR, aarch64's FPCR,
//   Alpha's and SPARC's own), and then 1e-320 litres would be thrown as 0;
// - the x87 unit's precision: Linux starts a process rounding to all 64
//   bits of the significand, but Windows, FreeBSD and NetBSD start it
//   rounding to 53, and then the game's long double would be a double in
//   disguise (0.4 litres would score 0).
#include <cfenv>
#include <cstdint>

#include "console/platform/platform.h"

void platform_prepare_arithmetic() {
  // The C library's default environment: round to nearest, no exception
  // trapped, and on glibc no flushing either. Only where GCC's start-up
  // code for fast math sets flushing: elsewhere there is nothing to undo,
  // and qemu's 32-bit PowerPC takes glibc's POWER9 form of reading the
  // mode for an illegal instruction.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__) || defined(__alpha__) || \
    defined(__mips__) || defined(__sparc__) || defined(__loongarch__) || defined(__ia64__)
  std::fesetenv(FE_DFL_ENV);
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // MinGW's default environment keeps MXCSR's flushing bits, so they are
  // cleared by hand; a 32-bit build without SSE has no MXCSR to clear.
#if defined(__SSE__)
  constexpr std::uint32_t flush_to_zero = 0x8000U;
  constexpr std::uint32_t denormals_are_zero = 0x40U;
  std::uint32_t sse_control = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(sse_control));
  sse_control &= ~(flush_to_zero | denormals_are_zero);
  __asm__ volatile("ldmxcsr %0" : : "m"(sse_control));
#endif
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x300U;  // precision control: 64-bit significand
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}
