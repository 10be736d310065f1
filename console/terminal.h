// What the console needs from the platform: whether a stream is a terminal,
// raw reads and writes, and one fresh key press. Each platform has its own
// implementation file.
#pragma once

#include <cstddef>
#include <string>

bool input_is_terminal();
bool output_is_terminal();

// Reads what standard input has, up to size bytes. Returns 0 at end of
// input or on an error that more reading will not mend.
std::size_t read_input(char* buffer, std::size_t size);

// Writes all of it to standard output; gives up quietly when the output is
// gone.
void write_output(const char* bytes, std::size_t size);

// How many bytes the UTF-8 character that begins with lead takes: a key
// such as ä is one press but two bytes.
constexpr std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

// Waits for one key press on the input terminal, echoing nothing. Whatever
// had been typed before the wait began is appended to typed_ahead, so the
// reads still get it; the key that ends the wait is dropped. show_prompt is
// called once that typing has been set aside, so that any key pressed after
// the prompt appears is a fresh one.
void wait_for_fresh_key(std::string& typed_ahead, void (*show_prompt)());
