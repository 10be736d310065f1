// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Clearing and waiting: the console operations that are more than appending
// bytes.
#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/streams.h"
#include "console/typing.h"

namespace {

// A transcript still shows where each screen begins.
constexpr std::string_view pipe_clear = "\f";

constexpr std::string_view key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";

}  // namespace

// Two writes, not one of either text: the pipe's, known here, is then one
// byte stored, not a copy of a length found at run time.
void clear_screen() {
  if (platform_output_is_terminal()) {
    write_text(platform_clear_sequence());
    platform_screen_cleared(the_console_output.used);
  } else {
    write_text(pipe_clear);
  }
}

void wait_for_key() {
  write_text(key_prompt);
  if (platform_input_is_terminal()) {
    // Whatever was typed before the prompt (the rest of a line, a line typed
    // ahead) belongs to the next read, not to this wait: it is set aside
    // before the prompt is shown, so any key after that is a fresh one.
    // Keys that come raw go to the line editor, to be shown and mended
    // there; a terminal's own lines go straight to the reads.
    console_streams& s = streams();
    const bool raw = platform_keys_come_raw();
    std::string& typed_ahead = raw ? s.keys : s.input;
    std::size_t& taken = raw ? s.keys_pos : s.input_pos;
    typed_ahead.erase(0, taken);
    taken = 0;
    const key_wait_start start = platform_begin_key_wait(typed_ahead);
    if (start == key_wait_start::dropped_keys) {
      write_text("\a");
    }
    flush_output();
    if (start != key_wait_start::cannot_wait) {
      std::array<char, 256> burst{};
      const io_attempt got =
          retry_until_done(stream::input, [&] { return platform_read_key_burst(burst.data(), burst.size()); });
      // The first key ends the wait, an arrow's escape sequence being one
      // key; the rest of its burst was typed ahead, for the reads, as far
      // as there is room for it.
      if (got.status == io_status::done) {
        const std::string_view keys(burst.data(), got.count);
        const std::string_view rest = keys.substr(arrived_first_key_length(keys));
        const std::size_t room = typed_ahead_limit - std::min(typed_ahead_limit, typed_ahead.size());
        typed_ahead.append(rest.substr(0, room));
        if (rest.size() > room) {
          write_text("\a");
        }
      }
      platform_end_key_wait();
    }
  }
  write_text("\n");
}
