// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Puts the game's own formulas through a large fixed sample of records and
// amounts and prints a digest of every stored bit, one line per block of
// cases. Built once with each arithmetic type: the two must print the same,
// and so must every target. Each draw is a statement of its own, so that
// the order of the draws is not the compiler's order of evaluating
// arguments (right to left on x86, left to right elsewhere).
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "console/platform/platform.h"
#include "game/game.h"
#include "tests/test_seed.h"

namespace {

std::mt19937_64 draw(test_seed(20261220));

std::uint64_t pick(std::uint64_t below) { return draw() % below; }

// The sample's own arithmetic must not depend on the target either: where
// doubles are evaluated in x87's or the 68881's registers, a quotient or a
// sum is rounded twice, and an emulator's fma may be wrong. strtod rounds
// once, everywhere, and an integer's conversion to double does too.
double decimal(long long digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

// 10 + x for any finite x, rounded once: in decimal, where it is exact,
// then by strtod. Past 2^60 either way 10 is less than half a unit in the
// last place of x, and below 2^-51 x is less than half of 10's.
double ten_plus(double x) {
  const double magnitude = std::fabs(x);
  if (magnitude >= 0x1p60) {
    return x;
  }
  if (magnitude < 0x1p-51) {
    return 10;
  }
  if (x == -10) {
    return 0.0;  // an exact zero sum is +0
  }
  // x has no binary digit below 2^-103, so no decimal one past the 103rd.
  constexpr int places = 105;
  std::array<char, 160> text{};
  (void)std::snprintf(text.data(), text.size(), "%.*f", places, magnitude);
  const std::string exact(text.data());
  const std::size_t point = exact.find('.');
  const unsigned long long whole = std::stoull(exact.substr(0, point));
  std::string fraction = exact.substr(point + 1);
  std::string sum;
  if (x > 0) {
    sum = std::to_string(whole + 10) + "." + fraction;
  } else if (whole >= 10) {
    sum = "-" + std::to_string(whole - 10) + "." + fraction;
  } else if (fraction.find_first_not_of('0') == std::string::npos) {
    sum = std::to_string(10 - whole);
  } else {
    // 10 - whole.fraction = (9 - whole) + (1 - 0.fraction), digit by digit.
    for (char& digit : fraction) {
      digit = static_cast<char>('9' - (digit - '0'));
    }
    std::size_t at = fraction.size();
    while (fraction[--at] == '9') {
      fraction[at] = '0';
    }
    ++fraction[at];
    sum = std::to_string(9 - whole) + "." + fraction;
  }
  return std::strtod(sum.c_str(), nullptr);
}

// n times the double nearest 0.1, rounded once: 0.1 is 7205759403792794
// times 2^-56, so the product is a whole number below 2^63.
double times_a_tenth(std::uint64_t n) {
  constexpr std::int64_t tenth_significand = 7205759403792794;
  const auto product = static_cast<std::int64_t>(n) * tenth_significand;
  return std::ldexp(static_cast<double>(product), -56);
}

// Doubles of the kinds that make extended and double arithmetic part
// company: tenths, halves and odd ulps, the tiny and the huge. Kind 5 is
// the negative of another.
double amount_of_kind(std::uint64_t kind) {
  switch (kind) {
    case 0:
      return decimal(static_cast<long long>(pick(200)), -1);  // what players type
    case 1:
      return decimal(static_cast<long long>(pick(4000)) - 2000, -2);
    case 2: {  // a whole or half number and a few ulps either side
      const double base = static_cast<double>(pick(80)) / 2;
      const int steps = static_cast<int>(pick(9)) - 4;
      double value = base;
      for (int i = 0; i < std::abs(steps); ++i) {
        value = std::nextafter(value, steps < 0 ? -INFINITY : INFINITY);
      }
      return value;
    }
    case 3: {  // subnormal and tiny
      const auto significand = static_cast<double>(pick(1U << 20));
      return std::ldexp(significand, -1074 + static_cast<int>(pick(60)));
    }
    case 4: {  // near the top of double's range, where only extended has room
      const double significand = 1.0 + static_cast<double>(pick(1U << 20)) / (1U << 20);
      return std::ldexp(significand, 1000 + static_cast<int>(pick(24)));
    }
    case 6: {  // any finite double
      double value = 0;
      do {
        value = std::bit_cast<double>(draw());
      } while (!std::isfinite(value));
      return value;
    }
    case 7: {
      const auto significand = static_cast<double>(draw() >> 11);
      return std::ldexp(significand, -static_cast<int>(pick(70)));
    }
    case 8:
      return pick(2) != 0 ? 0.0 : -0.0;
    default:
      return times_a_tenth(pick(1000));  // 0.30000000000000004 and the like
  }
}

double adversarial_amount() {
  std::uint64_t kind = pick(10);
  bool negative = false;
  while (kind == 5) {
    negative = !negative;
    kind = pick(10);
  }
  const double value = amount_of_kind(kind);
  return negative ? -value : value;
}

double counter() { return static_cast<double>(pick(pick(2) != 0 ? 20 : 100000)); }

game_state random_record() {
  game_state game;
  game.round = counter();
  game.score = adversarial_amount();
  game.endurance = adversarial_amount();
  game.max_endurance = pick(2) != 0 ? ten_plus(adversarial_amount()) : adversarial_amount();
  game.water_thrown = adversarial_amount();
  game.penalty_hundreds = counter();
  game.penalty_fifties = counter();
  game.swims = counter();
  game.passes = counter();
  game.throws_under_one = counter();
  game.throws_under_half = counter();
  return game;
}

struct digest {
  std::uint64_t value = 14695981039346656037ULL;

  void add(double stored) { value = (value ^ std::bit_cast<std::uint64_t>(stored)) * 1099511628211ULL; }

  void add(const game_state& game) {
    for (double field :
         {game.round, game.score, game.endurance, game.max_endurance, game.water_thrown, game.penalty_hundreds,
          game.penalty_fifties, game.swims, game.passes, game.throws_under_one, game.throws_under_half}) {
      add(field);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform_prepare_arithmetic();
  const long cases = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  constexpr long block = 10000;
  digest sum;
  for (long i = 0; i < cases; ++i) {
    const game_state record = random_record();

    game_state scored = record;
    recompute_score(scored);
    sum.add(scored);

    game_state round = record;
    sum.add(begin_round(round) ? 1.0 : 0.0);
    sum.add(round);

    game_state thrown = record;
    const double amount = adversarial_amount();
    const auto roll = static_cast<int>(pick(50));
    const auto extra_cost = static_cast<int>(pick(4));
    apply_throw(thrown, amount, roll, extra_cost);
    sum.add(thrown);

    if ((i + 1) % block == 0 || i + 1 == cases) {
      std::printf("cases %ld: %016llx\n", i + 1, static_cast<unsigned long long>(sum.value));
    }
  }
  return 0;
}
