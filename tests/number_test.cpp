// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Numbers written as the player sees them: printf's "%g" to the byte, at
// every boundary of its rounding.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/memory_platform.h"
#include "tests/test_seed.h"

namespace {

std::string written_number(double value) {
  std::string output;
  use_memory_platform("", &output);
  write_number(value);
  flush_output();
  return output;
}

struct number_case {
  double value;
  const char* text;
};

TEST(write_number, general_notation_with_six_digits) {
  const std::vector<number_case> cases = {
      {3.5, "3.5"},
      {-110, "-110"},
      {0.0, "0"},
      {-0.0, "-0"},
      {10, "10"},
      {10.4, "10.4"},
      {1234567, "1.23457e+06"},
      {999999, "999999"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.0 / 3, "0.333333"},
      {-60, "-60"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written_number(c.value), c.text) << c.text;
  }
}

// Numbers of the kinds where a formatter goes wrong: the neighbours of
// powers of ten and of the six-digit boundaries, ties in the seventh digit,
// sums of tenths, whole numbers, the extremes and any bit pattern.
std::vector<double> awkward_numbers() {
  std::vector<double> values = {0.0,
                                999999.5,
                                9.99995e-5,
                                9.999995e-5,
                                0.0001,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min()};
  const auto with_neighbours = [&](double centre, int count) {
    double up = centre;
    double down = centre;
    values.push_back(centre);
    for (int i = 0; i < count; ++i) {
      up = std::nextafter(up, std::numeric_limits<double>::infinity());
      down = std::nextafter(down, 0.0);
      values.push_back(up);
      values.push_back(down);
    }
  };
  for (int exponent = -323; exponent <= 308; ++exponent) {
    const double power = std::pow(10.0, exponent);
    for (const double boundary : {1.0, 9.999995, 9.99995, 5.0, 1.000005, 9.5, 9.9999949999}) {
      with_neighbours(boundary * power, 40);
    }
  }
  std::mt19937_64 random(test_seed(20261220));
  for (int i = 0; i < 400000; ++i) {
    // A six-digit value with a 5 in the seventh digit, at any scale.
    const double digits = static_cast<double>(1000000 + random() % 9000000) + 0.5;
    const int exponent = static_cast<int>(random() % 40) - 20;
    with_neighbours(digits * std::pow(10.0, exponent - 6), 2);
  }
  double tenths = 0;
  double fourths = 0;
  for (int i = 0; i < 500000; ++i) {
    tenths += 0.1;
    fourths += 0.4;
    values.push_back(tenths);
    values.push_back(fourths);
    values.push_back(static_cast<double>(random() >> (random() % 64)));
  }
  while (values.size() < 4000000) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) {
      values.push_back(value);
    }
  }
  return values;
}

// A quarter of the values each, so that the four run side by side.
constexpr std::size_t number_shards = 4;

class write_number_shard : public testing::TestWithParam<std::size_t> {};

TEST_P(write_number_shard, writes_what_printf_writes) {
  std::string output;
  use_memory_platform("", &output);
  std::array<char, 64> expected{};
  std::size_t differ = 0;
  const std::vector<double> magnitudes = awkward_numbers();
  for (std::size_t i = GetParam(); i < magnitudes.size(); i += number_shards) {
    const double magnitude = magnitudes[i];
    for (const double value : {magnitude, -magnitude}) {
      output.clear();
      write_number(value);
      flush_output();
      ASSERT_GT(std::snprintf(expected.data(), expected.size(), "%g", value), 0);
      if (output != expected.data() && ++differ <= 10) {
        ADD_FAILURE() << "%g of " << std::hexfloat << value << " is " << expected.data() << ", written " << output;
      }
    }
  }
  EXPECT_EQ(differ, 0U);
}

INSTANTIATE_TEST_SUITE_P(quarters, write_number_shard, testing::Range(std::size_t{0}, number_shards));

}  // namespace
