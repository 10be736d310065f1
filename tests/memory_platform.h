// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// A platform for tests and fuzzing whose standard streams live in memory:
// the console above it runs its real code, as with a pipe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/platform/platform.h"
#include "console/shared/attempt.h"

struct memory_streams {
  std::string input;              // all there is to read
  std::string* output = nullptr;  // where writes go; dropped when null
  // How one attempt at moving available bytes goes; all of them when null.
  io_attempt (*decide)(std::size_t available) = nullptr;
  // Told each time the console waits for a stream that would block.
  void (*waited)(stream which) = nullptr;
  // Played as a terminal whose keys come raw: the console's line editor
  // takes the input, and key waits take keys from it.
  bool keys_raw = false;
  // The terminal's width, for the line editor's rows; 0 counts none.
  std::size_t columns = 80;
  // The terminal's own editing keys, on top of readline's.
  editing_keys keys{};
  // Told each time a game begins or ends.
  void (*game_under_way)(bool under_way) = nullptr;
};

// Starts a session on these streams, with the console's buffers empty.
void use_memory_platform(memory_streams streams);

// The plain case: input read as it is, output collected in *output (or
// dropped when output is null); keys_raw as above.
void use_memory_platform(std::string_view input, std::string* output, bool keys_raw = false);

// How many keys the console holds typed ahead, not yet edited into a line.
std::size_t keys_held_ahead();
