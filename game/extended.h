// The game's arithmetic. Every value the game stores is computed with
// intermediates that carry a 64-bit significand, the extended precision of
// the x87 unit, and is rounded to double once, when it is stored. Scores
// depend on it: a first throw of 0.4 litres scores 1, where plain doubles
// would give 0.
//
// Formulas are written with ext() around their double operands and store()
// around the whole, so each one reads as the rule it implements.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Tolvi! needs long double with a 64-bit significand (x87 extended) "
              "to compute its scores; this compiler's long double differs");

using extended = long double;

constexpr extended ext(double value) { return value; }

// Rounds to the nearest double, ties to even.
constexpr double store(extended value) { return static_cast<double>(value); }
