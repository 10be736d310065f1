// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// What each key does in an answer: readline's defaults, and a terminal's
// own keys put on top of them.
#pragma once

#include "console/shared/keys.h"

// readline's default bindings of the keys that fit a one-line answer.
key_bindings default_bindings();

// A terminal's own key (stty's erase, kill, ...) bound on top of the
// defaults; '\0', a key switched off, binds nothing.
void bind_key(key_bindings& bindings, char key, key_name name);
