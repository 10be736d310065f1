// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The console's own stream code on streams that misbehave: every seed
// script must give the same transcript as a single whole read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/case_names.h"
#include "tests/faulty_platform.h"

namespace {

// Runs scripts through the console's streams under a schedule of short counts and refusals, and
// compares each transcript with that of one undisturbed read. The schedules are test parameters,
// applied to every seed script in one suite and to a single overlong line in the other. An empty
// string from the comparison means the two agree.
struct schedule_case {
  const char* name;
  // One decision a byte: 0x05 is 1 mod 4, so a short count of 1 + 5 / 4 = 2 bytes, and 0xfd one of
  // 64.
  std::string schedule;
};

// GoogleTest finds this by argument lookup and prints the name in place of the schedule's raw
// bytes.
void PrintTo(const schedule_case& c, std::ostream* out) { *out << c.name; }

// The braces make a string of two chars, so the leading zero byte, a whole transfer, is kept.
std::string every_other(char fault) { return std::string{'\0', fault}; }

std::vector<std::string> seed_scripts() {
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(TOLVI_SEEDS)) {
    // Binary, so that line ends such as CR LF reach the game unchanged.
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    scripts.push_back(bytes.str());
  }
  return scripts;
}

class faulty_streams : public testing::TestWithParam<schedule_case> {};

TEST_P(faulty_streams, give_the_transcript_of_a_whole_read) {
  const std::vector<std::string> scripts = seed_scripts();
  // With no seeds the loop would compare nothing and pass.
  ASSERT_FALSE(scripts.empty());
  for (const std::string& script : scripts) {
    EXPECT_EQ(compare_with_whole_read(script, GetParam().schedule), "") << script;
  }
}

// Decisions: 0 mod 4 all, 1 a short count (1 + byte / 4 bytes), 2 EINTR,
// 3 EAGAIN.
INSTANTIATE_TEST_SUITE_P(, faulty_streams,
                         testing::Values(schedule_case{"one_byte_at_a_time", std::string(1, '\x01')},
                                         schedule_case{"short_counts_of_all_sizes", "\x05\x11\x41\xfd\x25"},
                                         schedule_case{"interrupted_before_each", every_other('\x02')},
                                         schedule_case{"would_block_before_each", every_other('\x03')},
                                         schedule_case{"every_fault_in_turn",
                                                       std::string("\x01\x02\x03\x09\x03\x02", 6)}),
                         name_of_row{});

class long_line : public testing::TestWithParam<schedule_case> {};

TEST_P(long_line, read_in_pieces_keeps_the_buffer_small) {
  // Four times the bound on what the input buffer may hold.
  const std::string script = "1\n1\n0." + std::string(std::size_t{1} << 20, '7') + "\n4\n3\n";
  EXPECT_EQ(compare_with_whole_read(script, GetParam().schedule), "");
}

INSTANTIATE_TEST_SUITE_P(, long_line,
                         testing::Values(schedule_case{"one_byte_at_a_time", std::string(1, '\x01')},
                                         schedule_case{"would_block_before_each", every_other('\x03')}),
                         name_of_row{});

}  // namespace
