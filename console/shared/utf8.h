// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// UTF-8, as far as the console needs it: a key such as ä is one press but
// two bytes.
#pragma once

#include <cstddef>

// How many bytes the UTF-8 character that begins with lead takes.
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
