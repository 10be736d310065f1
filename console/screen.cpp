// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Clearing and waiting: the console operations that are more than appending
// bytes.
#include "console/console.h"
#include "console/streams.h"
#include "console/terminal.h"

namespace {

// A transcript still shows where each screen begins.
constexpr std::string_view pipe_clear = "\f";

constexpr std::string_view key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";

}  // namespace

void clear_screen() { write_text(output_is_tty() ? terminal_clear_sequence() : pipe_clear); }

void wait_for_key() {
  write_text(key_prompt);
  if (input_is_tty()) {
    wait_for_fresh_key(streams().input, flush_output);
  }
  write_text("\n");
}
