// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Clearing and waiting: the console operations that are more than appending
// bytes.
#include <array>
#include <string_view>

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/streams.h"
#include "console/utf8.h"

namespace {

// A transcript still shows where each screen begins.
constexpr std::string_view pipe_clear = "\f";

constexpr std::string_view key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";

constexpr char escape = '\x1b';

// How much of the burst that ended a wait was the key itself: an arrow or
// a function key is its whole escape sequence, any other key one character.
// What follows a character is typed ahead, and stays for the reads.
std::size_t wait_ending_key_length(std::string_view burst) {
  if (burst.empty() || burst[0] == escape) {
    return burst.size();
  }
  return std::min(burst.size(), utf8_length(static_cast<unsigned char>(burst[0])));
}

}  // namespace

void clear_screen() { write_text(platform_output_is_terminal() ? platform_clear_sequence() : pipe_clear); }

void wait_for_key() {
  write_text(key_prompt);
  if (platform_input_is_terminal()) {
    // Whatever was typed before the prompt (the rest of a line, a line typed
    // ahead) belongs to the next read, not to this wait: it is set aside
    // before the prompt is shown, so any key after that is a fresh one.
    std::string& typed_ahead = streams().input;
    const bool waiting = platform_begin_key_wait(typed_ahead);
    flush_output();
    if (waiting) {
      std::array<char, 256> burst{};
      const io_attempt got =
          retry_until_done(stream::input, [&] { return platform_read_key_burst(burst.data(), burst.size()); });
      if (got.status == io_status::done) {
        const std::string_view keys(burst.data(), got.count);
        typed_ahead.append(keys.substr(wait_ending_key_length(keys)));
      }
      platform_end_key_wait();
    }
  }
  write_text("\n");
}
