// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/streams.h"

#include <cstring>
#include <new>

#include "console/console.h"

console_streams the_streams;

namespace {

// Large enough that a script piped in whole costs a handful of reads.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;

// Reads more input onto the end of the buffer; false at the end of input.
bool refill_input() {
  console_streams& s = streams();
  // The player must see the prompt before the read waits for an answer.
  flush_output();
  if (s.input_pos > 0) {
    s.input.erase(0, s.input_pos);
    s.input_pos = 0;
  }
  const std::size_t old_size = s.input.size();
  s.input.resize(old_size + read_chunk);
  const io_attempt got =
      retry_until_done(stream::input, [&] { return platform_read_some(s.input.data() + old_size, read_chunk); });
  s.input.resize(old_size + got.count);
  if (got.status == io_status::failed) {
    platform_exit_with_error("read error", got.error);
  }
  return got.count > 0;
}

void write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const io_attempt put = retry_until_done(stream::output, [&] { return platform_write_some(bytes, size); });
    if (put.status == io_status::failed || put.count == 0) {
      platform_exit_with_error("write error", put.error);
    }
    bytes += put.count;
    size -= put.count;
  }
}

void out_of_memory() { platform_exit_with_error("out of memory", 0); }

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

void start_console() {
  // Running out of memory is a failure of the surroundings, like a failed
  // write: said and ended, never an uncaught exception.
  std::set_new_handler(out_of_memory);
  platform_start();
}

void finish_console() {
  flush_output();
  platform_finish();
}

void write_text(std::string_view text) {
  console_streams& s = streams();
  if (text.size() > s.output.size() - s.output_used) {
    flush_output();
    if (text.size() > s.output.size()) {
      write_all(text.data(), text.size());
      return;
    }
  }
  std::memcpy(s.output.data() + s.output_used, text.data(), text.size());
  s.output_used += text.size();
}

void flush_output() {
  console_streams& s = streams();
  write_all(s.output.data(), s.output_used);
  s.output_used = 0;
}
