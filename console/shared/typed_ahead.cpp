// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/shared/typed_ahead.h"

#include <algorithm>

#include "console/shared/keys.h"

// Fills typed_ahead over successive calls sharing one bound; a read that reaches the limit, even
// exactly, latches full, and later reads are only counted.
void take_typed_ahead(typed_ahead_bound& bound, std::string& typed_ahead, std::string_view read) {
  if (bound.full) {
    bound.dropped += read.size();
    return;
  }
  // The min keeps the unsigned subtraction from wrapping when typed_ahead already exceeds the
  // limit.
  const std::size_t room = bound.limit - std::min(bound.limit, typed_ahead.size());
  const std::size_t kept = std::min(room, read.size());
  typed_ahead.append(read.substr(0, kept));
  bound.dropped += read.size() - kept;
  if (kept < room) {
    return;
  }
  bound.full = true;
  // In UTF-8 with limit 4, "abc" then "ä" keeps one byte of ä; trimming it leaves 3 bytes, dropped
  // 2.
  const std::size_t whole = whole_keys_length(typed_ahead, bound.single_byte);
  bound.dropped += typed_ahead.size() - whole;
  typed_ahead.resize(whole);
}
