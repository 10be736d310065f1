// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Reading through the console, played from memory as a pipe: numbers,
// answers mended with the keys, key waits and the screens of a pipe.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/platform/platform.h"
#include "console/platform/web_keys.h"
#include "console/shared/typed_ahead.h"
#include "console/streams.h"
#include "tests/joined.h"
#include "tests/memory_platform.h"
#include "tests/test_seed.h"

namespace {

// What one read gave: an outcome and its value.
using read_result = std::pair<read_outcome, double>;

constexpr read_outcome number = read_outcome::number;
constexpr read_outcome bad = read_outcome::not_a_number;
constexpr read_outcome end = read_outcome::end_of_input;

// Every read of the input with one kind of read, up to the end of input.
template <typename read_function>
std::vector<read_result> read_all(std::string_view input, read_function read_one) {
  use_memory_platform(input, nullptr);
  std::vector<read_result> results;
  for (;;) {
    const auto read = read_one();
    results.emplace_back(read.outcome, read.value);
    if (read.outcome == end) {
      return results;
    }
  }
}

struct read_case {
  std::string input;
  std::vector<read_result> results;
};

TEST(read_choice, whole_numbers_that_fit_an_int) {
  const std::vector<read_case> cases = {
      {"", {{end, 0}}},
      {" \n\t\r\n", {{end, 0}}},
      {"3\n", {{number, 3}, {end, 0}}},
      {"\n\n   7", {{number, 7}, {end, 0}}},
      {"12 34\n", {{number, 12}, {number, 34}, {end, 0}}},
      {"007 +1 -0 -5", {{number, 7}, {number, 1}, {number, 0}, {number, -5}, {end, 0}}},
      {"2147483647 -2147483648", {{number, 2147483647}, {number, -2147483648.0}, {end, 0}}},
      // A failed read drops the rest of its line, and only that line.
      {"2147483648 1\n2", {{bad, 0}, {number, 2}, {end, 0}}},
      {"-2147483649\n2", {{bad, 0}, {number, 2}, {end, 0}}},
      {"99999999999999999999999999999\n4", {{bad, 0}, {number, 4}, {end, 0}}},
      {"abc 1\n3", {{bad, 0}, {number, 3}, {end, 0}}},
      {"12abc\n4", {{number, 12}, {bad, 0}, {number, 4}, {end, 0}}},
      {"2.5\n", {{number, 2}, {bad, 0}, {end, 0}}},
      {"- 1\n", {{bad, 0}, {end, 0}}},
      // A token cut off by the end is a failed read; the next read ends.
      {"abc", {{bad, 0}, {end, 0}}},
      {"+", {{bad, 0}, {end, 0}}},
      {std::string("\0\x01\xff\n1", 5), {{bad, 0}, {number, 1}, {end, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_all(c.input, read_choice), c.results) << c.input;
  }
}

TEST(read_amount, decimal_numbers_with_exponents) {
  const double infinity = std::numeric_limits<double>::infinity();
  const std::vector<read_case> cases = {
      {"", {{end, 0}}},
      {"2.5", {{number, 2.5}, {end, 0}}},
      {" .5 5. -3 +4e2 1E-1", {{number, 0.5}, {number, 5}, {number, -3}, {number, 400}, {number, 0.1}, {end, 0}}},
      {"1.1", {{number, 1.1}, {end, 0}}},
      // An exponent counts only when a digit follows the letter.
      {"2e\n", {{number, 2}, {bad, 0}, {end, 0}}},
      {"2e+\n3", {{number, 2}, {bad, 0}, {number, 3}, {end, 0}}},
      {"2e-1x\n", {{number, 0.2}, {bad, 0}, {end, 0}}},
      {"1e400 -1e400 1e-400", {{number, infinity}, {number, -infinity}, {number, 0}, {end, 0}}},
      {"1,5\n", {{number, 1}, {bad, 0}, {end, 0}}},
      {"0x10\n", {{number, 0}, {bad, 0}, {end, 0}}},
      {"inf\nnan\n.\n+.\n", {{bad, 0}, {bad, 0}, {bad, 0}, {bad, 0}, {end, 0}}},
      {"-", {{bad, 0}, {end, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_all(c.input, read_amount), c.results) << c.input;
  }
}

TEST(read_amount, many_digits_give_the_nearest_double) {
  const std::string digits(5000, '3');
  use_memory_platform("0." + digits + " 1" + std::string(400, '0') + "\n", nullptr);
  EXPECT_EQ(read_amount().value, 1.0 / 3);
  EXPECT_EQ(read_amount().value, std::numeric_limits<double>::infinity());
}

// Short tokens, as players type them and around the limits of exact
// arithmetic (15 to 17 digits, powers of ten up to 22 and past), each read
// as strtod reads it.
TEST(read_amount, short_tokens_round_as_strtod_rounds_them) {
  std::mt19937_64 random(test_seed(1221));
  std::string input;
  std::vector<std::string> tokens;
  for (int i = 0; i < 200000; ++i) {
    std::string token = random() % 4 == 0 ? "-" : "";
    const std::uint64_t digit_count = 1 + random() % 18;
    const std::uint64_t point = random() % (digit_count + 2);
    for (std::uint64_t d = 0; d < digit_count; ++d) {
      if (d == point) {
        token += '.';
      }
      token += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2 == 0) {
      token += 'e' + std::to_string(static_cast<int>(random() % 61) - 30);
    }
    input += token + "\n";
    tokens.push_back(std::move(token));
  }
  use_memory_platform(input, nullptr);
  std::size_t differ = 0;
  for (const std::string& token : tokens) {
    const double read = read_amount().value;
    const double expected = std::strtod(token.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(expected) && ++differ <= 10) {
      ADD_FAILURE() << token << " read as " << read << ", strtod gives " << expected;
    }
  }
  EXPECT_EQ(differ, 0U);
}

// The line editor, on a terminal of raw keys: what each answer reads as,
// and what the screen shows of its typing.
struct editing_case {
  std::string keys;
  std::vector<int> choices;  // read in turn, up to the end of input
  std::string shown;
};

TEST(line_editor, mends_answers_with_the_terminals_keys) {
  const std::string erased = "\b \b";
  const std::vector<editing_case> cases = {
      {"12\x7f"
       "3\r",
       {13},
       "12" + erased + "3\n"},
      {"7\b\b5\r", {5}, "7" + erased + "5\n"},
      {"9 99\x17\x17"
       "4\r",
       {4},
       "9 99" + erased + erased + erased + erased + "4\n"},
      {"1 2\x15"
       "6\r",
       {6},
       "1 2" + erased + erased + erased + "6\n"},
      {"ä\x7f"
       "7\r",
       {7},
       "ä" + erased + "7\n"},
      {"\t\x7f"
       "2\r",
       {2},
       "        \b\b\b\b\b\b\b\b2\n"},
      // Keys with no meaning ring the bell; Up with no earlier answer too.
      {"\x1b[A\x1bOP\x1b[15~\x1bx8\r", {8}, "\a\a\a\a8\n"},
      {"\x07\x16\x07\x7f"
       "1\r",
       {1},
       "\a^G" + erased + erased + "1\n"},
      // With no key of the terminal's own, Ctrl-A is readline's Home; a
      // change inside the line is shown once for the keys that came with it.
      {"2\x01"
       "1\r",
       {12},
       "2\b12\n"},
      // Ctrl-D on a line deletes under the cursor, and at its end nothing.
      {"14\x01\x04\x05\x04\r", {4}, "14\b\b4\x1b[J\n"},
      {"\x04", {}, ""},
      // The rest of a line is shown again at the read that takes it.
      {"1 2\r3\n", {1, 2, 3}, "1 2\n2\n3\n"},
      {std::string(4100, '1') + "\r", {0}, std::string(4095, '1') + "\a\a\a\a\a\n"},
  };
  for (const editing_case& c : cases) {
    std::string output;
    use_memory_platform(c.keys, &output, true);
    std::vector<int> choices;
    for (choice_read read = read_choice(); read.outcome != read_outcome::end_of_input; read = read_choice()) {
      choices.push_back(read.value);
    }
    flush_output();
    EXPECT_EQ(choices, c.choices) << testing::PrintToString(c.keys.substr(0, 40));
    EXPECT_EQ(output, c.shown) << testing::PrintToString(c.keys.substr(0, 40));
  }
}

// A page's keys: Ctrl-H (Ctrl-Backspace) erases a word, and nothing ends
// the input, Ctrl-D least of all; its input ends only where the page has
// none left to give.
TEST(line_editor, takes_a_pages_keys_where_nothing_ends_the_input) {
  std::string output;
  memory_streams streams{
      "\x04"
      "9 99\b\b"
      "4\x04\r"
      "\x04",
      &output};
  streams.keys_raw = true;
  streams.keys = page_editing_keys();
  use_memory_platform(std::move(streams));
  EXPECT_EQ(read_choice().value, 4);
  EXPECT_EQ(read_choice().outcome, read_outcome::end_of_input);
  flush_output();
  EXPECT_EQ(output, "9 99\b \b\b \b\b \b\b \b4\n");
}

// Keys typed ahead of a key wait, as each back-end reads them, in pieces:
// kept up to the bound, the key the bound cuts dropped whole, and all that
// comes after it dropped too, however small.
TEST(typed_ahead, keeps_up_to_the_bound_and_drops_a_cut_key_whole) {
  struct row {
    std::string before;
    std::vector<std::string> reads;
    std::string kept;
    std::size_t dropped;
  };
  const std::vector<row> rows = {
      {"", {"12", "34"}, "1234", 0},       {"", {"1234", "56"}, "12345", 1}, {"123", {"4\xc3", "\xa4", "5"}, "1234", 3},
      {"1234", {"\x1b[", "D"}, "1234", 3}, {"12345", {"6"}, "12345", 1},     {"12", {"3\xe2\x82\xac"}, "123", 3},
  };
  for (const row& r : rows) {
    typed_ahead_bound bound{5, false};
    std::string typed = r.before;
    for (const std::string& read : r.reads) {
      take_typed_ahead(bound, typed, read);
    }
    EXPECT_EQ(typed, r.kept) << testing::PrintToString(r.reads);
    EXPECT_EQ(bound.dropped, r.dropped) << testing::PrintToString(r.reads);
  }
}

// The page asks before it is left from the first screen of a game until
// the main menu is back, however the game ends.
TEST(main_menu, marks_each_game_under_way_until_the_menu_is_back) {
  static std::string marks;
  for (const auto& [input, marked] : std::vector<std::pair<std::string, std::string>>{
           {"2\n3\n", ""},
           {"1\n4\n\n1\n4\n\n3\n", "+-+-"},
           {"1\n", "+-"},
       }) {
    marks.clear();
    memory_streams streams{input, nullptr};
    streams.game_under_way = [](bool under_way) { marks += under_way ? '+' : '-'; };
    use_memory_platform(std::move(streams));
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(marks, marked) << testing::PrintToString(input);
  }
}

// However long a token, its scale and its exponent together give its
// value: neither may be cut short before they are added.
TEST(read_amount, tokens_of_any_length_have_the_value_of_the_whole_token) {
  const std::string zeros(200010, '0');
  const std::vector<std::pair<std::string, double>> cases = {
      {joined({"0.", zeros, "5e200011"}), 5},
      {joined({"5", zeros, "e-200010"}), 5},
      {joined({"1", zeros, zeros, "e-400020"}), 1},
      {joined({"0.", zeros, zeros, "25e400022"}), 25},
      {joined({"-0.", zeros, "3e200310"}), -3e299},
      {joined({"0.", zeros, "5e200000"}), 5e-11},
      {joined({"7", zeros, "e-200330"}), 7e-320},
      {joined({"5", zeros, "e-99999999999999999999999"}), 0},
      {joined({"0.", zeros, "5e99999999999999999999999"}), std::numeric_limits<double>::infinity()},
  };
  for (const auto& [token, value] : cases) {
    use_memory_platform(token + "\n", nullptr);
    const double read = read_amount().value;
    EXPECT_EQ(read, value) << token.substr(0, 20) << "..." << token.substr(token.size() - 20);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(std::strtod(token.c_str(), nullptr)));
  }
}

// The exact decimal digits and exponent of a value with at most 64
// significant bits: "d.ddd...e-300" with no trailing zeros in the digits.
std::pair<std::string, std::string> exact_decimal(long double value) {
  std::vector<char> text(1200);
  if (std::snprintf(text.data(), text.size(), "%.1100Le", value) <= 0) {
    return {};
  }
  std::string digits(text.data());
  const std::size_t letter = digits.find('e');
  std::string exponent = digits.substr(letter);
  digits.resize(digits.find_last_not_of('0', letter - 1) + 1);
  return {digits, exponent};
}

TEST(read_amount, long_tokens_round_as_strtod_rounds_them) {
  // The halfway points between any two doubles, the largest and the
  // subnormal ones too: more digits than double's, and more range at both
  // ends (IBM's double-double has the digits but only double's range).
  if constexpr (LDBL_MANT_DIG < DBL_MANT_DIG + 1 || LDBL_MAX_EXP <= DBL_MAX_EXP ||
                LDBL_MIN_EXP - LDBL_MANT_DIG >= DBL_MIN_EXP - DBL_MANT_DIG) {
    GTEST_SKIP() << "the halfway points between doubles need a long double wider than double, in digits and range";
  }
  std::mt19937_64 random(test_seed(1220));
  const std::string zeros(20000, '0');
  std::size_t compared = 0;
  for (int i = 0; i < 600; ++i) {
    // Any positive finite double, subnormals and the largest included.
    double low = 0;
    do {
      const std::uint64_t bits = random() >> 1;
      std::memcpy(&low, &bits, sizeof low);
    } while (!std::isfinite(low) || low == std::numeric_limits<double>::max());
    const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
    const auto [digits, exponent] = exact_decimal((static_cast<long double>(low) + static_cast<long double>(high)) / 2);
    const std::string shifted_exponent = exponent.substr(0, 1) + std::to_string(std::stoi(exponent.substr(1)) + 5);
    const std::vector<std::string> tokens = {
        joined({digits, exponent}),              // a tie: to even
        joined({digits, zeros, exponent}),       // still a tie
        joined({digits, zeros, "1", exponent}),  // just above: up
        joined({"0.0000", digits.substr(0, 1), digits.substr(2), zeros, "1",
                shifted_exponent}),                // the same, with leading zeros
        joined({zeros, digits, zeros, exponent}),  // zeros before the point
    };
    for (const std::string& token : tokens) {
      use_memory_platform(token + "\n", nullptr);
      const double expected = std::strtod(token.c_str(), nullptr);
      const double read = read_amount().value;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
          << token.substr(0, 60) << "...";
      ++compared;
    }
  }
  // A long exponent is only very large, or very small.
  for (const char* token : {"1e99999999999999999999", "1e-99999999999999999999", "0e999999999999999"}) {
    use_memory_platform(token, nullptr);
    EXPECT_EQ(read_amount().value, std::strtod(token, nullptr)) << token;
  }
  EXPECT_EQ(compared, 3000U);
}

// A flood of keys passing key waits: each wait keeps the rest of its burst
// for the reads, but never more typed ahead than one line's worth, and says
// so with the bell.
TEST(key_wait, holds_at_most_a_line_typed_ahead) {
  std::string output;
  use_memory_platform(std::string(std::size_t{1} << 20U, '2'), &output, true);
  for (int wait = 0; wait < 2000; ++wait) {
    wait_for_key();
    ASSERT_LE(keys_held_ahead(), typed_ahead_limit) << "after wait " << wait;
  }
  EXPECT_EQ(keys_held_ahead(), typed_ahead_limit);
  flush_output();
  EXPECT_NE(output.find('\a'), std::string::npos);
}

// Keys that fill what is held to the last byte are all kept, with no bell:
// sixteen bursts of a whole read (a key and 255 kept), then one of 16.
TEST(key_wait, rings_only_for_keys_it_drops) {
  std::string output;
  use_memory_platform(std::string(16 * 256 + 16, '2'), &output, true);
  for (int wait = 0; wait < 17; ++wait) {
    wait_for_key();
  }
  EXPECT_EQ(keys_held_ahead(), typed_ahead_limit);
  flush_output();
  EXPECT_EQ(output.find('\a'), std::string::npos);
}

TEST(screens_on_a_pipe, clear_is_a_form_feed_and_a_wait_takes_nothing) {
  std::string output;
  use_memory_platform("5\n", &output);
  write_text("a");
  clear_screen();
  write_text("b\n");
  wait_for_key();
  EXPECT_EQ(read_choice().value, 5);
  flush_output();
  EXPECT_EQ(output, "a\fb\nJatka painamalla mitä tahansa näppäintä . . . \n");
}

// The conversion goes through a buffer of 256 bytes of its own: a text
// that converts to more (301 bytes) comes out whole.
TEST(texts_in_latin1, a_long_text_comes_out_whole) {
  std::string output;
  use_memory_platform("", &output);
  std::string text = "x";
  std::string expected = "x";
  for (int i = 0; i < 300; ++i) {
    text += i % 2 == 0 ? "ä" : "ö";
    expected += i % 2 == 0 ? "\xe4" : "\xf6";
  }
  append_in_latin1(text);
  flush_output();
  EXPECT_EQ(output, expected);
}

}  // namespace

// Where an answer begins: the column the output leaves the cursor at, from
// the last line end on, as a terminal moves it (a stray byte as the editor
// shows one, M-^@).
TEST(output_column, moves_as_a_terminal_moves_the_cursor) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"abc", 3},    {"ab\b", 1},      {"\b", 0},    {"a\tb", 9},
      {"xx\nab", 2}, {"xx\rab", 2},    {"xx\n", 0},  {"\x1b[H\x1b[2Jab", 2},
      {"äö", 2},     {"1234567\t", 8}, {"a\x80", 5},
  };
  use_memory_platform("", nullptr);
  for (const auto& [written, column] : cases) {
    the_console_output.used = 0;
    the_console_output.flushed_column = 0;
    the_console_output.flushed_line_length = 0;
    write_text(written);
    EXPECT_EQ(output_column(), column) << testing::PrintToString(written);
  }
  the_console_output.used = 0;
}
