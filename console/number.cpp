// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Numbers as the player sees them: printf's "%g", six significant digits.
// Written straight into the output buffer, as many numbers are on a screen.
//
// Why integers: "%g" rounds the exact binary value to six digits, ties to
// even, and the transcript depends on every such digit. snprintf does it
// right but slowly (a locale, a format string), and to_chars with a
// precision is not much quicker. A double is a 53-bit integer times a power
// of two, so scaling that integer by a power of ten in 128 bits and
// rounding the quotient gives the same digits exactly, in a few
// multiplications, for every value a game can show. A compiler with no
// 128-bit integer (every 32-bit target) leaves them all to the library,
// which gives the same digits more slowly.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/streams.h"

namespace {

// "%g" of any double fits: sign, six digits, point, exponent.
constexpr std::size_t longest_number = 32;

constexpr int significant_digits = 6;

constexpr double whole_limit = 1e6;

#ifdef __SIZEOF_INT128__
constexpr std::uint64_t lowest_six_digits = 100000;
constexpr std::uint64_t past_six_digits = 1000000;

// "%g" writes a value in plain decimal when its decimal exponent, once
// rounded to six digits, is from -4 to 5.
constexpr int lowest_plain_exponent = -4;

__extension__ using wide = unsigned __int128;

constexpr std::array<wide, 20> powers_of_ten = [] {
  std::array<wide, 20> powers{};
  wide power = 1;
  for (wide& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// The binary exponents (as frexp gives them) of the values rounded here
// exactly in 128-bit integers: from about 6e-5 to 1e18. Every value of a
// game that is not absurd is in between; the rest go to the library.
constexpr int lowest_binary_exponent = -13;
constexpr int highest_binary_exponent = 60;

// The magnitude (significand times two to binary_shift) times ten to
// decimal_shift, rounded to an integer, half to even, as printf rounds the
// exact binary value.
std::uint64_t round_scaled(std::uint64_t significand, int binary_shift, int decimal_shift) {
  wide quotient = 0;
  wide remainder = 0;
  wide denominator = 1;
  if (decimal_shift >= 0) {
    // Only a power of two divides: a shift of the 128-bit product.
    wide numerator = wide{significand} * powers_of_ten[static_cast<std::size_t>(decimal_shift)];
    if (binary_shift >= 0) {
      numerator <<= binary_shift;
    }
    const int shift = binary_shift < 0 ? -binary_shift : 0;
    denominator <<= shift;
    quotient = numerator >> shift;
    remainder = numerator - (quotient << shift);
  } else {
    // A power of ten divides: values of a million and more. Up to the
    // window's top (2^60) the numerator is at most 60 bits and the
    // denominator, which grows as the value's binary exponent falls below
    // 53, at most 37: one 64-bit division.
    const std::uint64_t numerator = significand << (binary_shift > 0 ? binary_shift : 0);
    const std::uint64_t narrow_denominator =
        static_cast<std::uint64_t>(powers_of_ten[static_cast<std::size_t>(-decimal_shift)])
        << (binary_shift < 0 ? -binary_shift : 0);
    denominator = narrow_denominator;
    quotient = numerator / narrow_denominator;
    remainder = numerator % narrow_denominator;
  }
  const wide twice_remainder = 2 * remainder;
  const bool round_up = twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1) != 0);
  return static_cast<std::uint64_t>(quotient + (round_up ? 1 : 0));
}

// How many of the digits are left without their trailing zeros.
int without_trailing_zeros(const char* digits, int count) {
  while (count > 0 && digits[count - 1] == '0') {
    --count;
  }
  return count;
}

// The digits are copied whole, six at a time, and only count of them
// kept: the output always has room for a whole number's worth past its end,
// and a digit array room for six past the last digit it is read from.
char* put(char* out, const char* digits, int count) {
  std::memcpy(out, digits, significant_digits);
  return out + count;
}

#endif

// "00" to "99", to write two digits at a time.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

char* put_pair(char* out, std::uint32_t two_digits) {
  std::memcpy(out, &digit_pairs[std::size_t{2} * two_digits], 2);
  return out + 2;
}

// A whole number below a million in decimal, as "%g" writes it.
char* put_whole(char* out, std::uint32_t whole) {
  if (whole < 10) {
    *out = static_cast<char>('0' + whole);
    return out + 1;
  }
  if (whole < 100) {
    return put_pair(out, whole);
  }
  // The top one or two digits, then pairs.
  const std::uint32_t pairs_below = whole < 10000 ? 1 : 2;
  const std::uint32_t scale = pairs_below == 1 ? 100 : 10000;
  const std::uint32_t top = whole / scale;
  std::uint32_t rest = whole % scale;
  if (top < 10) {
    *out++ = static_cast<char>('0' + top);
  } else {
    out = put_pair(out, top);
  }
  if (pairs_below == 2) {
    out = put_pair(out, rest / 100);
    rest %= 100;
  }
  return put_pair(out, rest);
}

#ifdef __SIZEOF_INT128__
// A point and the digits of a fraction, or nothing when they are all zero.
char* put_fraction(char* out, const char* digits, int count) {
  const int kept = without_trailing_zeros(digits, count);
  if (kept == 0) {
    return out;
  }
  *out++ = '.';
  return put(out, digits, kept);
}

// "%g" for a magnitude within the binary exponents above: the magnitude is
// significand times two to binary_exponent - 53.
char* format_general(std::uint64_t significand, int binary_exponent, char* out) {
  const int binary_shift = binary_exponent - 53;

  // The decimal exponent: from the binary one, at most one too low, then
  // whatever the rounding to six digits says.
  constexpr int log10_of_2_in_2_to_the_20 = 315653;
  int exponent = ((binary_exponent - 1) * log10_of_2_in_2_to_the_20) >> 20;
  std::uint64_t six = round_scaled(significand, binary_shift, significant_digits - 1 - exponent);
  while (six >= past_six_digits || six < lowest_six_digits) {
    exponent += six >= past_six_digits ? 1 : -1;
    six = round_scaled(significand, binary_shift, significant_digits - 1 - exponent);
  }
  // Six digits, and room for a whole copy past any of them.
  std::array<char, std::size_t{2} * significant_digits> digits{};
  const auto value = static_cast<std::uint32_t>(six);
  put_pair(put_pair(put_pair(digits.data(), value / 10000), value / 100 % 100), value % 100);

  if (exponent >= 0 && exponent < significant_digits) {
    const int whole = exponent + 1;
    out = put(out, digits.data(), whole);
    return put_fraction(out, digits.data() + whole, significant_digits - whole);
  }
  if (exponent < 0 && exponent >= lowest_plain_exponent) {
    *out++ = '0';
    *out++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros) {
      *out++ = '0';
    }
    return put(out, digits.data(), without_trailing_zeros(digits.data(), significant_digits));
  }
  *out++ = digits[0];
  out = put_fraction(out, digits.data() + 1, significant_digits - 1);
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int size = std::abs(exponent);
  if (size < 10) {
    *out++ = '0';
  }
  return std::to_chars(out, out + 4, size).ptr;
}
#endif

// "%g" of any number that is not whole and below a million.
char* format_number(double value, char* first, char* last) {
  // The sign of minus zero is written too.
  if (std::signbit(value)) {
    *first++ = '-';
  }
  const double magnitude = std::fabs(value);
#ifdef __SIZEOF_INT128__
  // The fields of the double: its exponent as frexp gives it, and its 53
  // significant bits (all of these values are normal).
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1022;
  if (binary_exponent >= lowest_binary_exponent && binary_exponent <= highest_binary_exponent) {
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return format_general(significand, binary_exponent, first);
  }
#endif
#if TOLVI_HAS_FLOAT_TO_CHARS
  return std::to_chars(first, last, magnitude, std::chars_format::general, significant_digits).ptr;
#else
  const int length = std::snprintf(first, static_cast<std::size_t>(last - first), "%g", magnitude);
  return first + (length > 0 ? length : 0);
#endif
}

// Kept out of line, so that the common case stays small enough to be
// inlined where a screen writes its numbers.
[[gnu::noinline]] void write_other_number(double value) {
  // Spelled out here because C runtimes differ: some drop a NaN's sign.
  if (std::isnan(value)) {
    write_text(std::signbit(value) ? "-nan" : "nan");
    return;
  }
  if (std::isinf(value)) {
    write_text(value < 0 ? "-inf" : "inf");
    return;
  }
  char* first = reserve_output(longest_number);
  commit_output(format_number(value, first, first + longest_number));
}

// A whole number below a million, where the output has room for it.
void put_whole_number(double value, std::uint32_t whole) {
  console_output& output = the_console_output;
  char* out = output.bytes.data() + output.used;
  // The sign of minus zero is written too.
  if (std::signbit(value)) {
    *out++ = '-';
  }
  commit_output(put_whole(out, whole));
}

// The same where the output is full: it is flushed first.
[[gnu::noinline]] void flush_then_put_whole_number(double value, std::uint32_t whole) {
  flush_output();
  put_whole_number(value, whole);
}

}  // namespace

void write_number(double value) {
  // Most of a game's numbers are whole, and "%g" writes those below a
  // million as integers. A NaN or an infinity is not below. The common
  // path calls nothing but in passing on, so it saves no registers.
  const double magnitude = std::fabs(value);
  if (magnitude < whole_limit) {
    const auto whole = static_cast<std::uint32_t>(magnitude);
    if (static_cast<double>(whole) == magnitude) {
      if (output_has_room(longest_number)) {
        put_whole_number(value, whole);
      } else {
        flush_then_put_whole_number(value, whole);
      }
      return;
    }
  }
  write_other_number(value);
}
