// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "tests/memory_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/platform/platform.h"
#include "console/streams.h"

namespace {

memory_streams memory;
std::size_t input_taken = 0;  // how much of memory.input has been read

io_attempt decide(std::size_t available) {
  return memory.decide != nullptr ? memory.decide(available) : io_attempt{io_status::done, available, 0};
}

[[noreturn]] void give_up(const char* what) {
  (void)std::fprintf(stderr, "the memory platform gave up: %s\n", what);
  std::abort();
}

}  // namespace

void use_memory_platform(memory_streams streams) {
  memory = std::move(streams);
  input_taken = 0;
  reset_streams();
}

void use_memory_platform(std::string_view input, std::string* output, bool keys_raw) {
  use_memory_platform(memory_streams{std::string(input), output, nullptr, nullptr, keys_raw});
}

bool platform_input_is_terminal() { return memory.keys_raw; }

bool platform_output_is_terminal() { return memory.keys_raw; }

void platform_start() {}

void platform_finish() {}

std::string_view platform_clear_sequence() { return ""; }

io_attempt platform_read_some(char* buffer, std::size_t size) {
  const io_attempt got = decide(std::min(size, memory.input.size() - input_taken));
  std::copy_n(memory.input.data() + input_taken, got.count, buffer);
  input_taken += got.count;
  return got;
}

io_attempt platform_write_some(const char* bytes, std::size_t size) {
  const io_attempt put = decide(size);
  if (memory.output != nullptr) {
    memory.output->append(bytes, put.count);
  }
  return put;
}

void platform_wait_until_ready(stream which) {
  if (memory.waited != nullptr) {
    memory.waited(which);
  }
}

void platform_exit_with_error(std::string_view what, int /*error*/) {
  (void)std::fprintf(stderr, "the console gave up: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// Only a terminal of raw keys waits for a key here; what was typed before
// its prompt is whatever the console has already taken.
key_wait_start platform_begin_key_wait(std::string& /*typed_ahead*/) {
  if (!memory.keys_raw) {
    give_up("a key wait on streams that are not terminals");
  }
  return key_wait_start::waiting;
}

io_attempt platform_read_key_burst(char* buffer, std::size_t size) { return platform_read_some(buffer, size); }

void platform_end_key_wait() {}

bool platform_keys_come_raw() { return memory.keys_raw; }

// A terminal with the keys it is given, 80 columns and xterm's moves, which
// keeps no screen of its own.
editing_keys platform_editing_keys() { return memory.keys; }
screen_shape platform_screen_shape() { return {memory.columns, "\x1b[A", "\x1b[C", "\x1b[J"}; }
void platform_answer_begins(std::size_t /*screen_bytes*/) {}
void platform_answer_done(std::string_view /*shown*/, std::size_t /*still_to_come*/) {}
void platform_screen_cleared(std::size_t /*still_to_come*/) {}
bool platform_redraw_screen() { return false; }
bool platform_screen_redrawn() { return false; }

void platform_game_under_way(bool under_way) {
  if (memory.game_under_way != nullptr) {
    memory.game_under_way(under_way);
  }
}

bool platform_uses_latin1() { return false; }

std::size_t keys_held_ahead() { return streams().keys.size() - streams().keys_pos; }
