// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Runs the real game binary with piped input, for the end-to-end tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct session_result {
  std::string output;
  int exit_status = -1;  // -1 unless the process exited normally
};

// The binary built beside the tests, unless TOLVI_UNDER_TEST names another
// command line (words split at spaces), such as a cross-built binary under
// an emulator, or the browser build under Node.js.
std::vector<std::string> command_under_test();

// Writes all of the bytes to fd, or as many as it takes.
void write_all(int fd, std::string_view bytes);

// Pipes the whole script in at once and collects everything written.
session_result run_session(std::string_view input);

// Talks to the binary over two pipes as a player program would: waits for
// each expected text before sending the answer after it. Returns the whole
// output; stops early if an expected text never comes.
struct exchange {
  std::string wait_for;
  std::string answer;
};
session_result run_dialogue(const exchange* steps, std::size_t count);
