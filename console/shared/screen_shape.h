// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The screen as the line editor sees it: the platform says what it is, the
// editor draws by it, and neither needs the other's header for it.
#pragma once

#include <cstddef>
#include <string_view>

// The columns a printable character takes, as the screen counts them.
using character_columns = std::size_t (*)(char32_t point);

// What the screen can do for the line editor: its width in columns (0 when
// it cannot be counted: a teletype), the terminal's sequences to move the
// cursor up a row and right a column and to erase to the end of the screen
// (empty when it has none: then answers are typed and erased only at their
// end), and the columns it gives each printable character (its C
// library's, where it has one; null for Unicode's own).
struct screen_shape {
  std::size_t columns = 0;
  std::string_view up;
  std::string_view right;
  std::string_view clear_to_end;
  character_columns columns_of = nullptr;
};
