// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The two buffers between the game and the platform, shared by the reading
// and the writing halves of the console. The per-byte paths are inline, so
// that a long line is read at the speed of memory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/shared/attempt.h"
#include "console/typing.h"  // the_line_editor, which a reset makes anew

struct console_streams {
  std::string input;          // bytes read but not yet taken
  std::size_t input_pos = 0;  // the first byte not yet taken
  std::string keys;           // keys typed raw, not yet edited into a line
  std::size_t keys_pos = 0;   // the first key not yet edited
  bool input_ended = false;   // the player's end-of-input key, or the terminal gone
};

// The one console of the process: made before main runs, so that reaching
// it costs no check of whether it has been made yet. (Not constinit: not
// every standard library makes a string at compile time.)
inline console_streams the_console_streams{};

inline console_streams& streams() { return the_console_streams; }

// Puts the console back as it is before its first read or write, every
// field of it and its output: for the tests' platforms, which play many
// sessions in one process.
inline void reset_streams() {
  streams() = console_streams{};
  the_console_output = console_output{};
  the_line_editor = line_editor{};
}

// buffered_input's slow path: reads more.
std::string_view buffered_input_reading();

// The bytes from the reading position to the end of what has been read,
// reading more when there are none; empty at the end of input.
inline std::string_view buffered_input() {
  const console_streams& s = streams();
  if (s.input_pos == s.input.size()) {
    return buffered_input_reading();
  }
  return std::string_view(s.input).substr(s.input_pos);
}

// peek_input's slow path: reads until the byte ahead is there.
int peek_input_reading(std::size_t ahead);

// The byte ahead bytes past the reading position; -1 when the input ends
// first.
inline int peek_input(std::size_t ahead) {
  const console_streams& s = streams();
  if (s.input_pos + ahead < s.input.size()) {
    return static_cast<unsigned char>(s.input[s.input_pos + ahead]);
  }
  return peek_input_reading(ahead);
}

inline void skip_input(std::size_t count) { streams().input_pos += count; }

// Appends bytes to the output as they are, flushing first what does not
// fit; bytes larger than the whole buffer go straight after.
void append_output(std::string_view bytes);

// Appends the game's text (UTF-8) in ISO-8859-1: ä as E4, ö as F6.
void append_in_latin1(std::string_view text);

// Where the cursor is once everything written so far is on the screen.
std::size_t output_column();

// Notes where the output leaves the cursor as it is flushed, for
// output_column (only where keys come raw).
void note_flushed_line();

// Writes what the player typed, as the line editor shows it: bytes as they
// are, never converted as the game's own texts are.
void write_typed(std::string_view typed);

// Room for size more bytes at the end of the output (at most its whole
// capacity); commit_output says where the bytes put there end.
inline char* reserve_output(std::size_t size) {
  if (!output_has_room(size)) {
    flush_output();
  }
  return the_console_output.bytes.data() + the_console_output.used;
}

inline void commit_output(const char* end) {
  console_output& out = the_console_output;
  out.used = static_cast<std::size_t>(end - out.bytes.data());
}

// Makes attempts on a stream until one moves bytes or fails: a signal is
// tried again at once, a stream that would block is waited for first.
template <typename one_attempt>
io_attempt retry_until_done(stream which, one_attempt attempt) {
  for (;;) {
    const io_attempt result = attempt();
    if (result.status == io_status::would_block) {
      platform_wait_until_ready(which);
    } else if (result.status != io_status::interrupted) {
      return result;
    }
  }
}
