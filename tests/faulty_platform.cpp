// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "tests/faulty_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/streams.h"
#include "tests/memory_platform.h"

namespace {

struct faulty_streams {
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

void note_waited(stream /*which*/) { faulty.blocked = false; }

}  // namespace

faulty_session play_with_faults(std::string_view input, std::string_view schedule) {
  faulty_session session;
  faulty = faulty_streams{schedule, 0, false, false, &session};
  use_memory_platform(memory_streams{std::string(input), &session.output, decide, note_waited});
  main_menu();
  flush_output();
  return session;
}

std::string compare_with_whole_read(std::string_view input, std::string_view schedule) {
  std::string whole;
  use_memory_platform(input, &whole);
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
