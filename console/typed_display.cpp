// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/typed_display.h"

#include "console/shared/unicode_width.h"

namespace {

// Flipping bit 6 turns a control byte into its printable partner: 0x01 becomes A, and 0x7F becomes
// ?, so Delete shows as ^?.
void append_caret(std::string& shown, unsigned char byte) {
  shown.push_back('^');
  shown.push_back(static_cast<char>(byte ^ 0x40U));
}

}  // namespace

std::size_t typed_width(std::string_view character, key_name name, bool single_byte, character_columns columns_of) {
  if (name == key_name::control) {
    return 2;
  }
  if (name == key_name::not_a_character) {
    std::size_t width = 0;
    for (const char c : character) {
      const auto low = static_cast<unsigned char>(static_cast<unsigned char>(c) & 0x7FU);
      // Two columns for M-, then two for a caret pair or one for a plain character. The test must
      // match the one in append_shown, or the counted width and the text drift apart.
      width += 2 + (low < 0x20 || low == 0x7f ? 2 : 1);
    }
    return width;
  }
  if (single_byte || character.size() == 1) {
    return 1;
  }
  // The mask drops the lead byte's length bits: for ä (C3 A4) it is 0xFF >> 3 = 0x1F, leaving 3,
  // and the loop makes (3 << 6) | 0x24 = 0xE4.
  char32_t point = static_cast<unsigned char>(character[0]) & (0xFFU >> (character.size() + 1));
  for (const char c : character.substr(1)) {
    point = (point << 6U) | (static_cast<unsigned char>(c) & 0x3FU);
  }
  return columns_of != nullptr ? columns_of(point) : unicode_width(point);
}

void append_shown(std::string& shown, std::string_view character, key_name name) {
  if (name == key_name::control) {
    append_caret(shown, static_cast<unsigned char>(character[0]));
    return;
  }
  if (name != key_name::not_a_character) {
    shown.append(character);
    return;
  }
  for (const char c : character) {
    // Only the low seven bits follow M-: 0xE4 shows as M-d, 0x9B as M-^[.
    const auto low = static_cast<unsigned char>(static_cast<unsigned char>(c) & 0x7FU);
    shown.append("M-");
    if (low < 0x20 || low == 0x7f) {
      append_caret(shown, low);
    } else {
      shown.push_back(static_cast<char>(low));
    }
  }
}
