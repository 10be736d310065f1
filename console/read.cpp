// Reading numbers the way a player types them: white space first, then as
// much of a number as is there. What follows stays for the next read.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/streams.h"

namespace {

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_sign(int c) { return c == '+' || c == '-'; }

// False when nothing but white space was left.
bool skip_white_space() {
  for (;;) {
    const int c = peek_input(0);
    if (c < 0) {
      return false;
    }
    if (!is_space(c)) {
      return true;
    }
    skip_input(1);
  }
}

// After a failed read the rest of its line is answered by the error, not
// read again; this is also what keeps a bad line from looping.
void drop_rest_of_line() {
  for (;;) {
    const int c = peek_input(0);
    if (c < 0) {
      return;
    }
    skip_input(1);
    if (c == '\n') {
      return;
    }
  }
}

// Moves the byte at the reading position onto the token.
void take(std::string& token) {
  token.push_back(static_cast<char>(peek_input(0)));
  skip_input(1);
}

// Takes a run of digits onto the token; returns how many.
std::size_t take_digits(std::string& token) {
  std::size_t count = 0;
  while (is_digit(peek_input(0))) {
    take(token);
    ++count;
  }
  return count;
}

}  // namespace

choice_read read_choice() {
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
  std::size_t digits = 0;
  while (is_digit(peek_input(0))) {
    magnitude = std::min(limit, magnitude * 10 + (peek_input(0) - '0'));
    skip_input(1);
    ++digits;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (digits == 0 || value > INT_MAX || value < INT_MIN) {
    drop_rest_of_line();
    return {read_outcome::not_a_number, 0};
  }
  return {read_outcome::number, static_cast<int>(value)};
}

amount_read read_amount() {
  if (!skip_white_space()) {
    return {read_outcome::end_of_input, 0.0};
  }
  std::string token;
  if (is_sign(peek_input(0))) {
    take(token);
  }
  std::size_t digits = take_digits(token);
  if (peek_input(0) == '.') {
    take(token);
    digits += take_digits(token);
  }
  if (digits == 0) {
    drop_rest_of_line();
    return {read_outcome::not_a_number, 0.0};
  }
  // An exponent counts only when a digit follows its letter (and sign), so
  // "2e" is 2 with the letter left over.
  const int letter = peek_input(0);
  if (letter == 'e' || letter == 'E') {
    const bool signed_exponent = is_sign(peek_input(1));
    if (is_digit(peek_input(signed_exponent ? 2 : 1))) {
      take(token);
      if (signed_exponent) {
        take(token);
      }
      take_digits(token);
    }
  }
  // The token is plain decimal by now, so strtod in the C locale gives the
  // nearest double, and the infinity of its sign on overflow.
  return {read_outcome::number, std::strtod(token.c_str(), nullptr)};
}
