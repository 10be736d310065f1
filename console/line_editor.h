// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The console's line editor, for terminals whose keys come raw. Internal to
// the console.
#pragma once

#include <cstddef>
#include <string_view>

// Takes the keys of one answer, echoing and mending it on the screen from
// start_column on, and adds its line (with the line end, if Enter ended it)
// to the game's input. False at the end of input.
bool edit_line(std::size_t start_column);

// How many bytes the first of the keys typed takes: a key cut short by the
// end of what has arrived is all of them.
std::size_t first_typed_key_length(std::string_view keys);
