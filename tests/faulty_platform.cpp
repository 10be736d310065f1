// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "tests/faulty_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "console/console.h"
#include "console/streams.h"
#include "console/terminal.h"

namespace {

struct faulty_streams {
  std::string_view input;
  std::string_view schedule;
  std::size_t next_decision = 0;
  bool last_was_fault = false;
  bool blocked = false;  // would_block said, and not yet waited for
  faulty_session* session = nullptr;
};

faulty_streams faulty;

void note_broken(const char* what) {
  if (faulty.session->broken.empty()) {
    faulty.session->broken = what;
  }
}

// How much one attempt moves out of available bytes, or the fault it meets.
io_attempt decide(std::size_t available) {
  faulty_session& session = *faulty.session;
  ++session.attempts;
  session.largest_input_buffer = std::max(session.largest_input_buffer, streams().input.capacity());
  if (faulty.blocked) {
    note_broken("tried again after would_block without waiting");
  }
  unsigned decision = 0;
  if (!faulty.schedule.empty() && !faulty.last_was_fault) {
    decision = static_cast<unsigned char>(faulty.schedule[faulty.next_decision++ % faulty.schedule.size()]);
  }
  faulty.last_was_fault = false;
  switch (decision % 4) {
    case 1:
      return {io_status::done, available == 0 ? 0 : 1 + (decision / 4) % available, 0};
    case 2:
      faulty.last_was_fault = true;
      return {io_status::interrupted, 0, 0};
    case 3:
      faulty.last_was_fault = true;
      faulty.blocked = true;
      return {io_status::would_block, 0, 0};
    default:
      return {io_status::done, available, 0};
  }
}

}  // namespace

bool input_is_terminal() { return false; }

bool output_is_terminal() { return false; }

void start_terminal() {}

void finish_terminal() {}

std::string_view terminal_clear_sequence() { return ""; }

io_attempt read_some(char* buffer, std::size_t size) {
  const io_attempt got = decide(std::min(size, faulty.input.size()));
  std::copy_n(faulty.input.data(), got.count, buffer);
  faulty.input.remove_prefix(got.count);
  return got;
}

io_attempt write_some(const char* bytes, std::size_t size) {
  const io_attempt put = decide(size);
  faulty.session->output.append(bytes, put.count);
  return put;
}

void wait_until_ready(stream /*which*/) { faulty.blocked = false; }

void exit_with_error(std::string_view what, int /*error*/) {
  std::fprintf(stderr, "the console gave up: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void wait_for_fresh_key(std::string& /*typed_ahead*/, void (* /*show_prompt*/)()) {
  std::fprintf(stderr, "a key wait on streams that are not terminals\n");
  std::abort();
}

faulty_session play_with_faults(std::string_view input, std::string_view schedule) {
  faulty_session session;
  faulty = faulty_streams{input, schedule, 0, false, false, &session};
  console_streams& s = streams();
  s.from_memory = false;
  s.memory_output = nullptr;
  s.input.clear();
  s.input.shrink_to_fit();
  s.input_pos = 0;
  s.output_used = 0;
  main_menu();
  flush_output();
  return session;
}

std::string compare_with_whole_read(std::string_view input, std::string_view schedule) {
  std::string whole;
  use_memory_console(input, &whole);
  main_menu();
  flush_output();

  const faulty_session faulted = play_with_faults(input, schedule);
  if (!faulted.broken.empty()) {
    return faulted.broken;
  }
  if (faulted.output != whole) {
    return "the transcript differs from the one of a single whole read";
  }
  // Every successful attempt moves a byte, or finds the end of the input;
  // the end is read at most a few times.
  if (faulted.attempts > 2 * (input.size() + whole.size()) + 16) {
    return "more attempts than the bytes moved can explain";
  }
  // A read chunk, what was left of the last one, and a little room.
  constexpr std::size_t input_buffer_bound = std::size_t{256} * 1024;
  if (faulted.largest_input_buffer > input_buffer_bound) {
    return "the input buffer grew past its bound";
  }
  return "";
}
