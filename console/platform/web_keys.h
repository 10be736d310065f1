// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page's editing keys, apart from the rest of its back-end so that the
// tests play the same keys without a browser.
#pragma once

#include "console/platform/platform.h"

// A browser's own keys: Ctrl-Backspace (which xterm.js sends as Ctrl-H)
// erases a word, as in any text field, since the browser keeps Ctrl-W; and
// nothing ends the input, since Ctrl-D bookmarks the page.
constexpr editing_keys page_editing_keys() {
  editing_keys keys{};
  keys.word_erase = '\b';
  keys.input_can_end = false;
  return keys;
}
