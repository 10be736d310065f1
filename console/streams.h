// The two buffers between the game and the platform, shared by the reading
// and the writing halves of the console.
#pragma once

#include <cstddef>
#include <string>

struct console_streams {
  bool from_memory = false;              // set for tests and fuzzing
  std::string* memory_output = nullptr;  // where memory output goes, if anywhere
  std::string input;                     // bytes read but not yet taken
  std::size_t input_pos = 0;             // the first byte not yet taken
  std::string output;                    // written but not yet flushed
};

console_streams& streams();

// The byte ahead bytes past the reading position, reading more input when
// the buffer runs out; -1 when the input ends first.
int peek_input(std::size_t ahead);

void skip_input(std::size_t count);

bool input_is_tty();
bool output_is_tty();
