// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include <array>
#include <string_view>

#include "console/streams.h"

// In a locale whose character set is ISO-8859-1 or -15, the letters of the
// texts (UTF-8 here) are written as that set's bytes: ä as E4, ö as F6.
void append_in_latin1(std::string_view text) {
  std::array<char, 256> converted{};
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool two_bytes = (byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
                           (static_cast<unsigned char>(text[i + 1]) & 0xC0U) == 0x80;
    if (two_bytes) {
      converted[used++] = static_cast<char>(((byte & 0x03U) << 6U) | (static_cast<unsigned char>(text[++i]) & 0x3FU));
    } else {
      converted[used++] = text[i];
    }
    if (used == converted.size()) {
      append_output(std::string_view(converted.data(), used));
      used = 0;
    }
  }
  append_output(std::string_view(converted.data(), used));
}
