// Clearing, waiting and numbers: the console operations that are more than
// appending bytes.
#include <array>
#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/streams.h"
#include "console/terminal.h"

namespace {

// Home, erase the screen, erase the scrollback.
constexpr std::string_view terminal_clear = "\x1b[H\x1b[2J\x1b[3J";

// A transcript still shows where each screen begins.
constexpr std::string_view pipe_clear = "\f";

constexpr std::string_view key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";

}  // namespace

void clear_screen() { write_text(output_is_tty() ? terminal_clear : pipe_clear); }

void wait_for_key() {
  write_text(key_prompt);
  if (input_is_tty()) {
    wait_for_fresh_key(streams().input, flush_output);
  }
  write_text("\n");
}

void write_number(double value) {
  // Spelled out here because C runtimes differ: some drop a NaN's sign.
  if (std::isnan(value)) {
    write_text(std::signbit(value) ? "-nan" : "nan");
    return;
  }
  if (std::isinf(value)) {
    write_text(value < 0 ? "-inf" : "inf");
    return;
  }
  // "%g" of any double fits: sign, six digits, point, exponent.
  std::array<char, 32> text{};
  const int length = std::snprintf(text.data(), text.size(), "%g", value);
  if (length > 0) {
    write_text(std::string_view(text.data(), static_cast<std::size_t>(length)));
  }
}
