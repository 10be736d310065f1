// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The start and the finish of a run of the console, and of each game in it.
#include <new>

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/streams.h"

namespace {

void out_of_memory() { platform_exit_with_error("out of memory", 0); }

}  // namespace

void start_console() {
  // Running out of memory is a failure of the surroundings, like a failed
  // write: said and ended, never an uncaught exception.
  std::set_new_handler(out_of_memory);
  platform_prepare_arithmetic();
  platform_start();
  the_console_output.texts_copied_up_to = platform_uses_latin1() ? 0 : output_capacity;
}

void mark_game_under_way(bool under_way) { platform_game_under_way(under_way); }

void finish_console() {
  flush_output();
  platform_finish();
}
