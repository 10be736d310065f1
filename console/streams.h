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
#include "console/line_editor.h"
#include "console/platform/platform.h"
#include "console/shared/attempt.h"

// Output is written out when the next piece does not fit, even before the
// player must see it, so that a long script needs no more memory than this.
constexpr std::size_t output_capacity = std::size_t{64} * 1024;

struct console_streams {
  std::string input;                           // bytes read but not yet taken
  std::size_t input_pos = 0;                   // the first byte not yet taken
  std::string keys;                            // keys typed raw, not yet edited into a line
  std::size_t keys_pos = 0;                    // the first key not yet edited
  bool input_ended = false;                    // the player's end-of-input key, or the terminal gone
  std::size_t flushed_column = 0;              // where the terminal's cursor was left, when keys come raw
  bool texts_in_latin1 = false;                // the game's texts are written in ISO-8859-1, not UTF-8
  line_editor editor;                          // the answer being typed, and this run's earlier ones
  std::array<char, output_capacity> output{};  // written but not yet flushed
  std::size_t output_used = 0;
};

// The one console of the process, reached only here.
inline console_streams& streams() {
  static console_streams the_streams;
  return the_streams;
}

// Puts the console back as it is before its first read or write, every
// field of it: for the tests' platforms, which play many sessions in one
// process.
inline void reset_streams() { streams() = console_streams{}; }

// The bytes from the reading position to the end of what has been read,
// reading more when there are none; empty at the end of input.
std::string_view buffered_input();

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

// Writes what the player typed, as the line editor shows it: bytes as they
// are, never converted as the game's own texts are.
void write_typed(std::string_view typed);

// Room for size more bytes at the end of the output (at most its whole
// capacity); commit_output says where the bytes put there end.
inline char* reserve_output(std::size_t size) {
  console_streams& s = streams();
  if (size > s.output.size() - s.output_used) {
    flush_output();
  }
  return s.output.data() + s.output_used;
}

inline void commit_output(const char* end) {
  console_streams& s = streams();
  s.output_used = static_cast<std::size_t>(end - s.output.data());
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
