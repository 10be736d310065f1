// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Reading numbers the way a player types them: white space first, then as
// much of a number as is there. What follows stays for the next read. The
// reads scan spans of the input buffer and keep no more of a token than its
// value can need, so neither time nor memory suffers from a long line.
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "console/console.h"
#include "console/streams.h"
#include "console/typing.h"

namespace {

// Lambdas rather than functions, so that the scans taking them inline the
// test instead of calling it through a pointer for every byte.

// A blank, or one of \t \n \v \f \r, which are consecutive.
constexpr auto is_space = [](char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; };

constexpr auto is_digit = [](int c) { return c >= '0' && c <= '9'; };

bool is_sign(int c) { return c == '+' || c == '-'; }

// How many bytes from the start keep holds for. A plain loop: what it
// scans is mostly a byte or two (a line end, a digit), where find_if_not's
// unrolled loop costs more than the scan.
template <typename predicate>
std::size_t length_while(std::string_view bytes, predicate keep) {
  std::size_t length = 0;
  while (length < bytes.size() && keep(bytes[length])) {
    ++length;
  }
  return length;
}

// Skips bytes while keep holds for them; false when the input ended first.
template <typename predicate>
bool skip_while(predicate keep) {
  for (;;) {
    const std::string_view ahead = buffered_input();
    if (ahead.empty()) {
      return false;
    }
    const std::size_t stop = length_while(ahead, keep);
    skip_input(stop);
    if (stop != ahead.size()) {
      return true;
    }
  }
}

// False when nothing but white space was left.
bool skip_white_space() { return skip_while(is_space); }

// After a failed read the rest of its line is answered by the error, not
// read again; this is also what keeps a bad line from looping.
void drop_rest_of_line() {
  if (skip_while([](char c) { return c != '\n'; })) {
    skip_input(1);
  }
}

// Takes the run of digits at the reading position, handing it to use in
// pieces as the buffer holds them; returns how many digits there were.
template <typename digits_user>
std::size_t take_digits(digits_user use) {
  std::size_t count = 0;
  for (;;) {
    const std::string_view ahead = buffered_input();
    const std::size_t run = length_while(ahead, is_digit);
    use(ahead.substr(0, run));
    skip_input(run);
    count += run;
    if (run < ahead.size() || ahead.empty()) {
      return count;
    }
  }
}

// Adds digits to a number that saturates at limit.
long long accumulate(long long number, std::string_view digits, long long limit) {
  for (const char d : digits) {
    if (number >= limit) {
      return limit;
    }
    number = std::min(limit, number * 10 + (d - '0'));
  }
  return number;
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal number reduced to what its nearest double depends on: the
// leading significant digits, whether any digit after them was not zero,
// and a power of ten. A halfway point between two doubles has at most 767
// significant digits, so past that many only the nonzero tail can matter.
struct decimal_number {
  static constexpr std::size_t kept_digits = 800;
  // Past this power of ten the kept digits give 0 or an infinity.
  static constexpr long long power_limit = 100000;
  // An exponent's digits saturate here: far beyond any line's length, so
  // that adding the digits' scale (at most the line's length) to even a
  // saturated exponent still gives the token's true power, or one past
  // the power limit.
  static constexpr long long exponent_limit = 100'000'000'000'000'000;

  bool negative = false;
  std::string digits;  // no leading zeros
  bool nonzero_dropped = false;
  long long scale = 0;  // the value is digits times ten to this

  void integer_digits(std::string_view run) {
    if (digits.empty()) {
      run.remove_prefix(std::min(run.size(), run.find_first_not_of('0')));
    }
    const std::size_t kept = keep(run);
    scale += static_cast<long long>(run.size() - kept);
  }

  void fraction_digits(std::string_view run) {
    if (digits.empty()) {
      const std::size_t zeros = std::min(run.size(), run.find_first_not_of('0'));
      scale -= static_cast<long long>(zeros);
      run.remove_prefix(zeros);
    }
    scale -= static_cast<long long>(keep(run));
  }

  // Keeps what there is room for and notes whether the rest holds more
  // than zeros; returns how many digits were kept.
  std::size_t keep(std::string_view run) {
    const std::size_t kept = std::min(run.size(), kept_digits - digits.size());
    digits.append(run.substr(0, kept));
    nonzero_dropped = nonzero_dropped || run.find_first_not_of('0', kept) != std::string_view::npos;
    return kept;
  }

  // The nearest double to the whole token.
  [[nodiscard]] double value(long long exponent) const {
    const long long power = scale + exponent;
    // What players type (0.4, 15e-2) is a whole number of at most 15
    // digits, exact in a double, times a power of ten that is exact too:
    // one multiplication or division then rounds it correctly.
    constexpr std::size_t exact_digits = 15;
    constexpr long long exact_power = 22;
    if (!nonzero_dropped && digits.size() <= exact_digits && power >= -exact_power && power <= exact_power &&
        FLT_EVAL_METHOD == 0) {
      std::uint64_t whole = 0;
      for (const char d : digits) {
        whole = whole * 10 + static_cast<std::uint64_t>(d - '0');
      }
      const auto magnitude = static_cast<double>(whole);
      const double scaled = power < 0 ? magnitude / exact_powers_of_ten[static_cast<std::size_t>(-power)]
                                      : magnitude * exact_powers_of_ten[static_cast<std::size_t>(power)];
      return negative ? -scaled : scaled;
    }
    return value_written_out(power);
  }

  // Written out in plain decimal, short, with the same nearest double as
  // the whole token.
  [[nodiscard]] double value_written_out(long long power) const {
    // A sign, the digits, a sticky digit, the letter, a power and the end.
    // Left uninitialised, as zeroing it would cost more than the parse:
    // only what is written is read.
    std::array<char, kept_digits + 32> text;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    char* out = text.data();
    if (negative) {
      *out++ = '-';
    }
    out = digits.empty() ? std::copy_n("0", 1, out) : std::copy(digits.begin(), digits.end(), out);
    if (nonzero_dropped) {
      // Just above the kept digits and below the next value they can take.
      *out++ = '1';
      --power;
    }
    *out++ = 'e';
    out = std::to_chars(out, text.data() + text.size() - 1, std::clamp(power, -power_limit, power_limit)).ptr;
    *out = '\0';
    return nearest_double(text.data(), out);
  }

  // The nearest double, and the infinity of its sign on overflow, as strtod
  // in the C locale gives it; from_chars rounds the same and is much
  // quicker, but leaves what is out of range to strtod. Where doubles are
  // evaluated with excess precision (x87, 68881), libstdc++'s from_chars
  // is off by an ulp now and then, so strtod reads them all. text ends at
  // last with a 0 byte after it.
  static double nearest_double(const char* text, const char* last) {
#if TOLVI_HAS_FLOAT_FROM_CHARS && FLT_EVAL_METHOD == 0
    double value = 0;
    if (std::from_chars(text, last, value).ec == std::errc{}) {
      return value;
    }
#else
    (void)last;
#endif
    return std::strtod(text, nullptr);
  }
};

// The digits of an exponent, saturating: a long one is only very large.
long long take_exponent_digits() {
  long long exponent = 0;
  take_digits([&](std::string_view run) { exponent = accumulate(exponent, run, decimal_number::exponent_limit); });
  return exponent;
}

}  // namespace

choice_read read_choice() {
  show_typed_ahead();
  if (!skip_white_space()) {
    return {read_outcome::end_of_input, 0};
  }
  bool negative = false;
  if (is_sign(peek_input(0))) {
    negative = peek_input(0) == '-';
    skip_input(1);
  }
  // Kept just past the int range, so that a long run of digits cannot
  // overflow while it is being read to its end.
  constexpr long long limit = static_cast<long long>(INT_MAX) + 2;
  long long magnitude = 0;
  const std::size_t digits = take_digits([&](std::string_view run) { magnitude = accumulate(magnitude, run, limit); });
  const long long value = negative ? -magnitude : magnitude;
  if (digits == 0 || value > INT_MAX || value < INT_MIN) {
    drop_rest_of_line();
    return {read_outcome::not_a_number, 0};
  }
  return {read_outcome::number, static_cast<int>(value)};
}

amount_read read_amount() {
  show_typed_ahead();
  if (!skip_white_space()) {
    return {read_outcome::end_of_input, 0.0};
  }
  decimal_number number;
  if (is_sign(peek_input(0))) {
    number.negative = peek_input(0) == '-';
    skip_input(1);
  }
  std::size_t digits = take_digits([&](std::string_view run) { number.integer_digits(run); });
  if (peek_input(0) == '.') {
    skip_input(1);
    digits += take_digits([&](std::string_view run) { number.fraction_digits(run); });
  }
  if (digits == 0) {
    drop_rest_of_line();
    return {read_outcome::not_a_number, 0.0};
  }
  // An exponent counts only when a digit follows its letter (and sign), so
  // "2e" is 2 with the letter left over.
  long long exponent = 0;
  const int letter = peek_input(0);
  if (letter == 'e' || letter == 'E') {
    const bool signed_exponent = is_sign(peek_input(1));
    if (is_digit(peek_input(signed_exponent ? 2 : 1))) {
      const bool negative_exponent = signed_exponent && peek_input(1) == '-';
      skip_input(signed_exponent ? 2 : 1);
      exponent = take_exponent_digits();
      exponent = negative_exponent ? -exponent : exponent;
    }
  }
  return {read_outcome::number, number.value(exponent)};
}
