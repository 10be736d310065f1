// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/streams.h"

#include <cstring>
#include <new>

#include "console/console.h"
#include "console/terminal.h"

console_streams the_streams;

namespace {

// Large enough that a script piped in whole costs a handful of reads.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;

// Reads more input onto the end of the buffer; false at the end of input.
bool refill_input() {
  console_streams& s = streams();
  if (s.from_memory) {
    return false;
  }
  // The player must see the prompt before the read waits for an answer.
  flush_output();
  if (s.input_pos > 0) {
    s.input.erase(0, s.input_pos);
    s.input_pos = 0;
  }
  const std::size_t old_size = s.input.size();
  s.input.resize(old_size + read_chunk);
  const io_attempt got =
      retry_until_done(stream::input, [&] { return read_some(s.input.data() + old_size, read_chunk); });
  s.input.resize(old_size + got.count);
  if (got.status == io_status::failed) {
    exit_with_error("read error", got.error);
  }
  return got.count > 0;
}

void write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const io_attempt put = retry_until_done(stream::output, [&] { return write_some(bytes, size); });
    if (put.status == io_status::failed || put.count == 0) {
      exit_with_error("write error", put.error);
    }
    bytes += put.count;
    size -= put.count;
  }
}

// Hands bytes to the memory console or to the platform.
void pass_on(const char* bytes, std::size_t size) {
  const console_streams& s = streams();
  if (!s.from_memory) {
    write_all(bytes, size);
  } else if (s.memory_output != nullptr) {
    s.memory_output->append(bytes, size);
  }
}

void out_of_memory() { exit_with_error("out of memory", 0); }

}  // namespace

std::string_view buffered_input() {
  const console_streams& s = streams();
  if (s.input_pos == s.input.size() && !refill_input()) {
    return {};
  }
  return std::string_view(s.input).substr(s.input_pos);
}

int peek_input_reading(std::size_t ahead) {
  const console_streams& s = streams();
  while (s.input.size() - s.input_pos <= ahead) {
    if (!refill_input()) {
      return -1;
    }
  }
  return static_cast<unsigned char>(s.input[s.input_pos + ahead]);
}

bool input_is_tty() { return !streams().from_memory && input_is_terminal(); }

bool output_is_tty() { return !streams().from_memory && output_is_terminal(); }

void start_console() {
  // Running out of memory is a failure of the surroundings, like a failed
  // write: said and ended, never an uncaught exception.
  std::set_new_handler(out_of_memory);
  if (!streams().from_memory) {
    start_terminal();
  }
}

void finish_console() {
  flush_output();
  if (!streams().from_memory) {
    finish_terminal();
  }
}

void write_text(std::string_view text) {
  console_streams& s = streams();
  if (text.size() > s.output.size() - s.output_used) {
    flush_output();
    if (text.size() > s.output.size()) {
      pass_on(text.data(), text.size());
      return;
    }
  }
  std::memcpy(s.output.data() + s.output_used, text.data(), text.size());
  s.output_used += text.size();
}

void flush_output() {
  console_streams& s = streams();
  pass_on(s.output.data(), s.output_used);
  s.output_used = 0;
}

void use_memory_console(std::string_view input, std::string* output) {
  console_streams& s = streams();
  s.from_memory = true;
  s.memory_output = output;
  s.input.assign(input);
  s.input_pos = 0;
  s.output_used = 0;
}
