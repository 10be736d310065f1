// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game's arithmetic. Every value the game stores is computed with
// intermediates that carry a 64-bit significand, the extended precision of
// the x87 unit, and is rounded to double once, when it is stored. Scores
// depend on it: a first throw of 0.4 litres scores 1, where plain doubles
// would give 0.
//
// Formulas are written with ext() around their double operands and store()
// around the whole, so each one reads as the rule it implements. Where long
// double is not x87 extended (aarch64, Apple silicon, MSVC), a software type
// with the same significand and the same rounding stands in, so that every
// platform computes the same bits.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

#include "game/arithmetic_flags.h"  // its #error stops a build that would change results

#if defined(TOLVI_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
#define TOLVI_USES_SOFT_EXTENDED
// Boost.Math's default answer to a rounding error builds its message with
// iostreams, which would double the browser's module; converting a double
// to this type cannot overflow, so errno is answer enough.
#ifndef BOOST_MATH_ROUNDING_ERROR_POLICY
#define BOOST_MATH_ROUNDING_ERROR_POLICY errno_on_error
#endif
#include <boost/multiprecision/cpp_bin_float.hpp>

// 64 significand bits, x87's exponent range, round to nearest even.
using extended = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382,
                                         16383>,
    boost::multiprecision::et_off>;
#else
using extended = long double;
#endif

inline extended ext(double value) { return static_cast<extended>(value); }

// Rounds to the nearest double, ties to even; past double's range, the
// infinity of the value's sign. A NaN (only infinities cancelling make one)
// comes out as x87's default NaN, which is negative, whatever the type.
inline double store(const extended& value) {
  const auto stored = static_cast<double>(value);
  if (std::isnan(stored)) {
    return -std::numeric_limits<double>::quiet_NaN();
  }
  return stored;
}

// Rounds up to a whole number. A NaN comes back as it went in: ceil of a
// NaN is the target's default NaN, which is positive on RISC-V and MIPS
// where x87's is negative.
inline double round_up(double value) { return std::isnan(value) ? value : std::ceil(value); }
