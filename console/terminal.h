// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// What the console needs from the platform: whether a stream is a terminal,
// single attempts at reading and writing, and one fresh key press. Each
// platform has its own implementation file; the retrying is done above it,
// once for all of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool input_is_terminal();
bool output_is_terminal();

// Takes the terminal for the game at the start of a run: its handlers for
// signals, and its own screen where the terminal has one.
void start_terminal();

// Gives the terminal back as the game found it; every way out goes here.
void finish_terminal();

// What a clear writes when the output is a terminal.
std::string_view terminal_clear_sequence();

enum class io_status {
  done,         // count bytes moved; a read of 0 bytes is the end of input
  interrupted,  // a signal came first: try again
  would_block,  // a non-blocking stream is not ready: wait, then try again
  failed,       // error says why; trying again will not mend it
};

struct io_attempt {
  io_status status;
  std::size_t count;
  int error;  // the platform's error code when failed, or 0
};

// One attempt to read what standard input has, up to size bytes.
io_attempt read_some(char* buffer, std::size_t size);

// One attempt to write some of the bytes to standard output.
io_attempt write_some(const char* bytes, std::size_t size);

enum class stream { input, output };

// Waits until a stream that said would_block is ready.
void wait_until_ready(stream which);

// Makes attempts on a stream until one moves bytes or fails: a signal is
// tried again at once, a stream that would block is waited for first.
template <typename one_attempt>
io_attempt retry_until_done(stream which, one_attempt attempt) {
  for (;;) {
    const io_attempt result = attempt();
    if (result.status == io_status::would_block) {
      wait_until_ready(which);
    } else if (result.status != io_status::interrupted) {
      return result;
    }
  }
}

// Gives the terminal back as it was, says on standard error what went wrong
// ("tolvi: write error: No space left on device"; without the reason when
// error is 0), and ends the process with status 1.
[[noreturn]] void exit_with_error(std::string_view what, int error);

// How many bytes the UTF-8 character that begins with lead takes: a key
// such as ä is one press but two bytes.
constexpr std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

// Waits for one key press on the input terminal, echoing nothing. Whatever
// had been typed before the wait began is appended to typed_ahead, so the
// reads still get it; the key that ends the wait is dropped. show_prompt is
// called once that typing has been set aside, so that any key pressed after
// the prompt appears is a fresh one.
void wait_for_fresh_key(std::string& typed_ahead, void (*show_prompt)());
