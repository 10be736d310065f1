// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// How what the player types is shown: where a Tab takes the cursor, the
// columns a typed character takes, and the form it is shown in, so that
// nothing typed can act on the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/shared/keys.h"
#include "console/shared/screen_shape.h"

// Where a Tab typed or written at column takes the cursor: the next of a
// terminal's stops, every eight columns.
constexpr std::size_t next_tab_stop(std::size_t column) {
  constexpr std::size_t tab_width = 8;
  return (column / tab_width + 1) * tab_width;
}

// The columns a typed character takes on the screen: what its caret or
// cat -v form takes for what has one, one a byte in a single-byte
// character set, and columns_of's count (Unicode's where it is null) for a
// UTF-8 character. A Tab is the caller's, as its width depends on where it
// stands.
std::size_t typed_width(std::string_view character, key_name name, bool single_byte, character_columns columns_of);

// Appends a typed character as it is shown: as it is, a control character
// in caret notation (^A), anything else as cat -v shows it (M-^[), so that
// nothing typed can act on the terminal.
void append_shown(std::string& shown, std::string_view character, key_name name);
