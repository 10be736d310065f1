#include "console/streams.h"

#include "console/console.h"
#include "console/terminal.h"

namespace {

// Large enough that a script piped in whole costs a handful of reads.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;

// Output past this is written out even before the player must see it, so
// that a long script cannot grow the buffer without bound.
constexpr std::size_t output_high_water = std::size_t{64} * 1024;

// Reads more input onto the end of the buffer; false when there is none.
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
  const std::size_t got = read_input(s.input.data() + old_size, read_chunk);
  s.input.resize(old_size + got);
  return got > 0;
}

}  // namespace

console_streams& streams() {
  static console_streams the_streams;
  return the_streams;
}

int peek_input(std::size_t ahead) {
  console_streams& s = streams();
  while (s.input.size() - s.input_pos <= ahead) {
    if (!refill_input()) {
      return -1;
    }
  }
  return static_cast<unsigned char>(s.input[s.input_pos + ahead]);
}

void skip_input(std::size_t count) {
  console_streams& s = streams();
  s.input_pos += count;
}

bool input_is_tty() { return !streams().from_memory && input_is_terminal(); }

bool output_is_tty() { return !streams().from_memory && output_is_terminal(); }

void write_text(std::string_view text) {
  console_streams& s = streams();
  s.output.append(text);
  if (s.output.size() >= output_high_water) {
    flush_output();
  }
}

void flush_output() {
  console_streams& s = streams();
  if (s.output.empty()) {
    return;
  }
  if (s.from_memory) {
    if (s.memory_output != nullptr) {
      s.memory_output->append(s.output);
    }
  } else {
    write_output(s.output.data(), s.output.size());
  }
  s.output.clear();
}

void use_memory_console(std::string_view input, std::string* output) {
  console_streams& s = streams();
  s.from_memory = true;
  s.memory_output = output;
  s.input.assign(input);
  s.input_pos = 0;
  s.output.clear();
}
