// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line editor: answers typed at a terminal whose keys come raw. Every
// key is taken here, echoed here and mended here, with the terminal's own
// editing keys, so everything on the screen is what the game wrote and
// everything typed ahead can still be mended.
//
// Keys are taken only while a read waits for its answer: what was typed
// before is the start of that answer's line, shown at its place; a line
// already ended by Enter is shown at its own prompt, then taken. One line
// at a time goes to the game's input, which reads it by the usual rules.
#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/platform/platform.h"
#include "console/streams.h"

namespace {

// As much as a terminal's own line holds.
constexpr std::size_t longest_line = 4095;

// At most this much is taken from the terminal at once: under a flood of
// keys the game holds no more than this ahead of what it has answered.
constexpr std::size_t keys_chunk = 4096;

constexpr char delete_key = '\x7f';
constexpr char backspace_key = '\b';
constexpr char bell = '\a';

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// Whether a byte is the editing key a setting names; a setting of 0 is a
// key the terminal has switched off.
bool is_key(char byte, char setting) { return setting != '\0' && byte == setting; }

// The code point of a UTF-8 character, as far as its width needs it.
char32_t code_point(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) {
    return lead;
  }
  char32_t point = lead & (0xFFU >> (character.size() + 1));
  for (const char c : character.substr(1)) {
    point = (point << 6U) | (static_cast<unsigned char>(c) & 0x3FU);
  }
  return point;
}

// How many columns a character takes: two for the wide ones (East Asian
// scripts, emoji), one for the rest.
std::size_t character_width(std::string_view character) {
  const char32_t point = code_point(character);
  const bool wide = (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
                    (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
                    (point >= 0xFF00 && point <= 0xFF60) || (point >= 0xFFE0 && point <= 0xFFE6) ||
                    (point >= 0x1F300 && point <= 0x1FAFF) || (point >= 0x20000 && point <= 0x3FFFD);
  return wide ? 2 : 1;
}

struct line_editor {
  std::string line;              // the answer being typed
  std::size_t start_column = 0;  // where it begins on the screen
  bool single_byte = false;      // the character set has a byte a character
  editing_keys keys{};

  [[nodiscard]] std::size_t character_length(std::size_t at) const {
    return single_byte ? 1 : std::min(line.size() - at, utf8_length(static_cast<unsigned char>(line[at])));
  }

  // Where the character that starts at byte at ends on the screen, given
  // the column it starts at.
  [[nodiscard]] std::size_t column_after(std::size_t at, std::size_t column) const {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (line[at] == '\t') {
      return next_tab_stop(column);
    }
    if (is_control(byte)) {
      return column + 2;  // caret notation
    }
    if (single_byte || byte < 0x80) {
      return column + 1;
    }
    return column + character_width(std::string_view(line).substr(at, character_length(at)));
  }

  // The column where the line's last character begins, and that
  // character's first byte.
  [[nodiscard]] std::pair<std::size_t, std::size_t> last_character() const {
    std::size_t at = 0;
    std::size_t column = start_column;
    std::size_t last_at = 0;
    std::size_t last_column = start_column;
    while (at < line.size()) {
      last_at = at;
      last_column = column;
      column = column_after(at, column);
      at += character_length(at);
    }
    return {last_at, last_column};
  }

  // Takes the last character off the line and off the screen.
  void erase_character() {
    if (line.empty()) {
      return;
    }
    const auto [at, column] = last_character();
    const std::size_t width = column_after(at, column) - column;
    const bool tab = line[at] == '\t';
    line.resize(at);
    for (std::size_t i = 0; i < width; ++i) {
      // A tab leaves only the cursor's move to undo; anything else is
      // blanked too.
      write_text(tab ? "\b" : "\b \b");
    }
  }

  // The word-erase key: the blanks before the cursor, then the word.
  void erase_word() {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.back())) {
      erase_character();
    }
    while (!line.empty() && !blank(line.back())) {
      erase_character();
    }
  }

  void erase_line() {
    while (!line.empty()) {
      erase_character();
    }
  }

  // Adds a typed character to the line and shows it, or rings the bell
  // when the line is full.
  void insert(std::string_view character) {
    if (line.size() + character.size() > longest_line) {
      write_text(std::string_view(&bell, 1));
      return;
    }
    line.append(character);
    const auto byte = static_cast<unsigned char>(character[0]);
    if (character[0] != '\t' && is_control(byte)) {
      const std::array<char, 2> caret = {'^', static_cast<char>(byte ^ 0x40U)};
      write_text(std::string_view(caret.data(), caret.size()));
    } else {
      write_text(character);
    }
  }
};

// The keys typed and not yet taken, reading more when there are none; empty
// at the end of input.
std::string_view keys_ahead() {
  console_streams& s = streams();
  if (s.keys_pos == s.keys.size()) {
    s.keys.clear();
    s.keys_pos = 0;
    // The player sees everything so far before the game waits for a key.
    flush_output();
    std::array<char, keys_chunk> chunk{};
    const io_attempt got =
        retry_until_done(stream::input, [&] { return platform_read_some(chunk.data(), chunk.size()); });
    if (got.status == io_status::failed) {
      platform_exit_with_error("read error", got.error);
    }
    s.keys.assign(chunk.data(), got.count);
  }
  return std::string_view(s.keys).substr(s.keys_pos);
}

}  // namespace

std::size_t first_typed_key_length(std::string_view keys) {
  const std::size_t length = first_key_length(keys, platform_uses_latin1());
  // What is cut short can only be completed by keys not yet typed: it is
  // a key of its own.
  return length == 0 ? keys.size() : length;
}

bool edit_line(std::size_t start_column) {
  line_editor editor;
  editor.start_column = start_column;
  editor.single_byte = platform_uses_latin1();
  editor.keys = platform_editing_keys();
  console_streams& s = streams();
  for (;;) {
    const std::string_view ahead = keys_ahead();
    if (ahead.empty()) {
      // The terminal is gone: what was typed is the last of the input.
      s.input.append(editor.line);
      return !editor.line.empty();
    }
    const std::string_view key = ahead.substr(0, first_typed_key_length(ahead));
    s.keys_pos += key.size();
    const char first = key[0];
    if (first == '\r' || first == '\n') {
      write_text("\n");
      s.input.append(editor.line);
      s.input.push_back('\n');
      return true;
    }
    if (is_key(first, editor.keys.end_of_input)) {
      // As a terminal's own line mode: the end of the input on an empty
      // line, otherwise the line handed over as it is.
      s.input.append(editor.line);
      return !editor.line.empty();
    }
    if (is_key(first, editor.keys.erase) || first == delete_key || first == backspace_key) {
      editor.erase_character();
    } else if (is_key(first, editor.keys.kill)) {
      editor.erase_line();
    } else if (is_key(first, editor.keys.word_erase)) {
      editor.erase_word();
    } else if (first != escape_key) {
      editor.insert(key);
    }
    // An arrow, a function key or Alt-x moves nothing and shows nothing.
  }
}
