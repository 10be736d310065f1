// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// This run's earlier answers, for the line editor: Up and Down through
// them, edits to them kept until Enter, and readline's incremental search
// back through them (Ctrl-R). Internal to the line editor.
#pragma once

#include <string>
#include <string_view>

#include "console/line_editor.h"

// Keeps the answer just ended, unless it is empty or the one before again.
void remember_answer(line_editor& editor);

// Shows the answer before (back) or after the one shown.
void step_history(line_editor& editor, bool back, std::string& shown);

// The last word of the answer before the one shown, and on again before
// that (Alt-.), in place of the word the last of these put in.
void yank_last_word(line_editor& editor, std::string& shown);

// Begins a search back through the earlier answers, or, searching, looks
// for the next older one.
void search_back(line_editor& editor, std::string& shown);

// Takes a key while a search runs. False when the key ends the search
// (the line found, or the one it began on, is then the line) and is to be
// taken as it usually is.
bool take_search_key(line_editor& editor, std::string_view key, key_name name, std::string& shown);

// The line the search would give, while it runs.
const typed_line& line_searched(const line_editor& editor);
