// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// A platform for tests whose standard streams live in memory and misbehave
// as a schedule says: short counts, EINTR and EAGAIN, the way pipes, slow
// terminals and non-blocking streams do. The console above must give the
// same transcript as if everything had arrived in one read.
#pragma once

#include <string>
#include <string_view>

struct faulty_session {
  std::string output;
  std::size_t attempts = 0;              // reads and writes tried
  std::size_t largest_input_buffer = 0;  // the console's, in bytes
  std::string broken;                    // what went wrong, if anything
};

// Plays a whole session through main_menu with the real stream code on the
// faulty platform. Each byte of schedule decides one attempt, in turn and
// over again: 0 mod 4 moves all it can, 1 a short count, 2 is interrupted,
// 3 would block. An attempt after a fault always moves bytes, so every
// session ends.
faulty_session play_with_faults(std::string_view input, std::string_view schedule);

// Plays the session both ways and says how they differ, or "" when the
// transcripts are the same and attempts and memory stayed in bounds.
std::string compare_with_whole_read(std::string_view input, std::string_view schedule);
