// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/shared/keys.h"

#include "console/shared/utf8.h"

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80; }

// The keys of an escape sequence that mean something in an answer: xterm's
// and the VT220's arrows, Home, End and Delete, with Ctrl for the words.
key_name sequence_name(std::string_view parameters, char final_byte) {
  const bool with_ctrl_or_alt = parameters == "1;5" || parameters == "1;3";
  switch (final_byte) {
    case 'A':
      return key_name::history_back;
    case 'B':
      return key_name::history_forward;
    case 'C':
      return with_ctrl_or_alt ? key_name::word_right : key_name::right;
    case 'D':
      return with_ctrl_or_alt ? key_name::word_left : key_name::left;
    case 'H':
      return key_name::home;
    case 'F':
      return key_name::end;
    case '~':
      if (parameters == "1" || parameters == "7") {
        return key_name::home;
      }
      if (parameters == "4" || parameters == "8") {
        return key_name::end;
      }
      if (parameters == "3;5") {
        return key_name::kill_word_forward;  // Ctrl-Delete
      }
      return parameters == "3" ? key_name::erase_forward : key_name::unbound;
    default:
      return key_name::unbound;
  }
}

decoded_key decode_escape(std::string_view bytes) {
  if (bytes.size() < 2) {
    return {key_name::unbound, 0};
  }
  if (bytes[1] == '[') {
    // A control sequence: parameter bytes, intermediate bytes, a final byte.
    // A byte that fits none ends it short, and is a key of its own.
    std::size_t end = 2;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f) {
      ++end;
    }
    const std::size_t parameters_end = end;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2f) {
      ++end;
    }
    if (end == bytes.size()) {
      return {key_name::unbound, 0};
    }
    if (bytes[end] < 0x40 || bytes[end] > 0x7e) {
      return {key_name::unbound, end};
    }
    const bool plain = parameters_end == end;
    return {plain ? sequence_name(bytes.substr(2, parameters_end - 2), bytes[end]) : key_name::unbound, end + 1};
  }
  if (bytes[1] == 'O') {
    // SS3: F1 to F4, and the arrows, Home and End in some modes.
    return bytes.size() >= 3 ? decoded_key{sequence_name("", bytes[2]), 3} : decoded_key{key_name::unbound, 0};
  }
  switch (bytes[1]) {
    case escape_key:
      return {key_name::unbound, 1};  // a second escape is a key of its own
    case 'b':
      return {key_name::word_left, 2};
    case 'f':
      return {key_name::word_right, 2};
    case 'd':
      return {key_name::kill_word_forward, 2};
    case 'y':
      return {key_name::yank_rotate, 2};
    case '.':
      return {key_name::yank_last_word, 2};
    case delete_key:
    case '\b':
      return {key_name::kill_word_back, 2};
    default:
      return {key_name::unbound, 2};  // Alt and a key
  }
}

// A UTF-8 character whole, or the bytes that are none: a lead byte is
// followed only by continuation bytes in the ranges that make a character
// (no overlong forms, no surrogates, nothing past U+10FFFF); any other byte
// ends it, and is a key of its own.
decoded_key decode_utf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and up would pass U+10FFFF.
  // utf8_length doesn't reject these, so they must be stopped before it is called.
  if (lead < 0xC2 || lead > 0xF4) {
    return {key_name::not_a_character, 1};  // a stray continuation byte or a lead of nothing
  }
  const std::size_t length = utf8_length(lead);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Only the second byte's range narrows: E0 9F would be overlong, ED A0 begins the surrogates, F0
  // 8F would be overlong and F4 90 is past U+10FFFF.
  if (lead == 0xE0) {
    low = 0xA0;
  } else if (lead == 0xED) {
    high = 0x9F;
  } else if (lead == 0xF0) {
    low = 0x90;
  } else if (lead == 0xF4) {
    high = 0x8F;
  }
  for (std::size_t at = 1; at < length; ++at) {
    // Everything so far fits, so more input may finish the character. E2 82 waits here, but E2 41
    // is refused at once without waiting for a third byte.
    if (at == bytes.size()) {
      return {key_name::character, 0};
    }
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const bool fits = at == 1 ? byte >= low && byte <= high : is_continuation(byte);
    if (!fits) {
      // Only the lead is consumed, even if continuation bytes followed it: E2 82 41 becomes three
      // keys, two of them not_a_character and then the letter A.
      return {key_name::not_a_character, 1};
    }
  }
  // U+0080 to U+009F: the C1 controls, which a terminal may act on.
  const bool c1 = lead == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0;
  return {c1 ? key_name::not_a_character : key_name::character, length};
}

}  // namespace

decoded_key decode_key(std::string_view bytes, const key_bindings& bindings, bool single_byte) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // Escape is tested before the table, so its entry in the bindings does not decide how a sequence
  // is decoded.
  if (bytes[0] == escape_key) {
    return decode_escape(bytes);
  }
  if (lead < 0x20) {
    return {bindings.control[lead], 1};
  }
  if (bytes[0] == delete_key) {
    return {bindings.control[delete_slot], 1};
  }
  if (lead < 0x80) {
    return {key_name::character, 1};
  }
  if (single_byte) {
    return {lead < 0xA0 ? key_name::not_a_character : key_name::character, 1};
  }
  return decode_utf8(bytes);
}

decoded_key decode_arrived_key(std::string_view bytes, const key_bindings& bindings, bool single_byte) {
  const decoded_key key = decode_key(bytes, bindings, single_byte);
  if (key.length != 0) {
    return key;
  }
  // The decoders give 0 only after running out of bytes, so all of bytes belongs to the one
  // unfinished key. ESC [ 1 becomes unbound with length 3; the length is never 0, so a caller
  // always advances.
  return {bytes[0] == escape_key ? key_name::unbound : key_name::not_a_character, bytes.size()};
}

// A key's length does not depend on what it is bound to.
std::size_t whole_first_key_length(std::string_view keys, bool single_byte) {
  constexpr key_bindings any_bindings{};
  return keys.empty() ? 0 : decode_key(keys, any_bindings, single_byte).length;
}

std::size_t whole_keys_length(std::string_view keys, bool single_byte) {
  // Only the last key can be cut short: decoded from the last escape near
  // the end, or else from the last character's lead byte.
  constexpr std::size_t longest_key = 32;
  const std::size_t from = keys.size() > longest_key ? keys.size() - longest_key : 0;
  const std::size_t escape = keys.rfind(escape_key);
  std::size_t at = keys.size();
  if (escape != std::string_view::npos && escape >= from) {
    at = escape;
  } else if (keys.empty() || static_cast<unsigned char>(keys.back()) < 0x80) {
    return keys.size();  // a last key of one byte, as most are
  } else {
    while (at > from && (static_cast<unsigned char>(keys[at - 1]) & 0xC0U) == 0x80) {
      --at;
    }
    at = at > from ? at - 1 : from;
  }
  while (at < keys.size()) {
    const std::size_t length = whole_first_key_length(keys.substr(at), single_byte);
    if (length == 0) {
      return at;
    }
    at += length;
  }
  return keys.size();
}
