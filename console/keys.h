// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keys as a terminal sends them: a character (one byte, or a UTF-8 run of
// up to four), a control character, or an escape sequence (an arrow, a
// function key, Home, Delete, Alt-x), which is one key however many bytes
// it takes.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/utf8.h"

constexpr char escape_key = '\x1b';

// Where a Tab typed or written at column takes the cursor: the next of a
// terminal's stops, every eight columns.
constexpr std::size_t next_tab_stop(std::size_t column) {
  constexpr std::size_t tab_width = 8;
  return (column / tab_width + 1) * tab_width;
}

// How many bytes the first key of keys takes, or 0 when keys holds only
// the start of one (an escape sequence or a character cut short).
// single_byte_characters: the terminal's character set has a byte a
// character (ISO-8859-1), not UTF-8.
constexpr std::size_t first_key_length(std::string_view keys, bool single_byte_characters = false) {
  if (keys.empty()) {
    return 0;
  }
  const auto lead = static_cast<unsigned char>(keys[0]);
  if (keys[0] != escape_key) {
    const std::size_t length = single_byte_characters ? 1 : utf8_length(lead);
    return keys.size() >= length ? length : 0;
  }
  if (keys.size() < 2) {
    return 0;
  }
  if (keys[1] == '[') {
    // A control sequence: parameter bytes, intermediate bytes, a final byte.
    // A byte that fits none ends it short, and is a key of its own.
    std::size_t end = 2;
    while (end < keys.size() && keys[end] >= 0x30 && keys[end] <= 0x3f) {
      ++end;
    }
    while (end < keys.size() && keys[end] >= 0x20 && keys[end] <= 0x2f) {
      ++end;
    }
    if (end == keys.size()) {
      return 0;
    }
    return keys[end] >= 0x40 && keys[end] <= 0x7e ? end + 1 : end;
  }
  if (keys[1] == 'O') {
    return keys.size() >= 3 ? 3 : 0;  // SS3: F1 to F4, and arrows in some modes
  }
  // Alt and a key; a second escape is a key of its own.
  return keys[1] == escape_key ? 1 : 2;
}
