// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Input no player means: each must end in a clean exit 0, with output in
// proportion to the input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/case_names.h"
#include "tests/joined.h"
#include "tests/session_runner.h"

namespace {

// Feeds scripts built in memory to a session and checks how it ends and how much it writes. Each
// row pairs a name with the raw bytes for standard input; the parameterized test passes them to
// run_session and examines the exit status and output size. A new row needs no other change.
struct hostile_case {
  const char* name;
  std::string input;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in hostile_case's namespace;
// it keeps megabyte inputs out of failure messages.
void PrintTo(const hostile_case& c, std::ostream* out) { *out << c.name; }

// 37 is odd, so each pass holds all 256 values once; pass t starts at t * 11, so pass 1 begins 11,
// 48, 85.
std::string every_byte(int times) {
  std::string bytes;
  for (int t = 0; t < times; ++t) {
    for (int b = 0; b < 256; ++b) {
      bytes.push_back(static_cast<char>((b * 37 + t * 11) % 256));
    }
  }
  return bytes;
}

constexpr std::size_t megabyte = std::size_t{1024} * 1024;

std::vector<hostile_case> hostile_inputs() {
  // The row with embedded NULs passes its length, 7, because a plain C string would end at the
  // first one.
  return {
      {"binary_bytes_and_nul", every_byte(16)},
      {"nul_bytes_in_a_game", std::string("1\n\0\n2\n\0", 7)},
      {"a_megabyte_line_at_the_menu", joined({std::string(megabyte, 'x'), "\n3\n"})},
      {"a_megabyte_line_at_the_amount", joined({"1\n1\n", std::string(megabyte, 'k'), "\n4\n3\n"})},
      {"long_digits_as_a_choice", joined({std::string(megabyte, '7'), "\n3\n"})},
      {"long_digits_as_an_amount", joined({"1\n1\n", std::string(megabyte, '9'), "\n3\n"})},
      {"long_fraction_as_an_amount", joined({"1\n1\n0.", std::string(megabyte, '3'), "\n4\n3\n"})},
      {"long_exponent",
       joined({"1\n1\n1e", std::string(100000, '9'), "\n1\n1\n1e-", std::string(100000, '9'), "\n4\n3\n"})},
      {"only_white_space", joined({std::string(megabyte, ' '), std::string(1000, '\n'), "\t\r\v\f"})},
      {"no_final_line_break", "1\n2\n4\n3"},
      {"crlf_line_ends", "1\r\n1\r\n2\r\n2\r\n4\r\n3\r\n"},
      {"choice_just_past_int", "2147483648\n1\n-2147483649\n4\n3\n"},
      {"amount_past_double", "1\n1\n1e400\n1\n1\n-1e400\n1\n1\n1e-400\n4\n3\n"},
      {"infinite_then_more_throws", "1\n1\n-1e400\n1\n5\n1\n-1e400\n2\n3\n4\n3\n"},
      {"many_games",
       [] {
         std::string script;
         for (int i = 0; i < 2000; ++i) {
           script += "1\n1\n3\n4\n";
         }
         return script + "3\n";
       }()},
  };
}

class hostile_input : public testing::TestWithParam<hostile_case> {};

TEST_P(hostile_input, ends_cleanly_with_bounded_output) {
  const session_result result = run_session(GetParam().input);
  EXPECT_EQ(result.exit_status, 0);
  // Each read takes at least a byte and answers with at most a few screens.
  EXPECT_LE(result.output.size(), 2000 * (GetParam().input.size() + 1));
  // An upper bound alone would also accept a session that printed nothing.
  EXPECT_FALSE(result.output.empty());
}

INSTANTIATE_TEST_SUITE_P(, hostile_input, testing::ValuesIn(hostile_inputs()), name_of_row{});

}  // namespace
