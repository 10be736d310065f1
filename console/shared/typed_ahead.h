// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keys typed before a key wait, taken in up to a bound: what every back-end
// reads at the wait's start goes through here, so that all of them keep
// the same keys and drop the same ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct typed_ahead_bound {
  std::size_t limit = 0;
  bool single_byte = false;  // the character set has a byte a character
  bool full = false;         // the bound was met: all that comes now is dropped
  std::size_t dropped = 0;   // bytes dropped so far
};

// Appends what was read to typed_ahead as far as the bound; the key the
// bound cuts goes whole, and everything after it.
void take_typed_ahead(typed_ahead_bound& bound, std::string& typed_ahead, std::string_view read);
