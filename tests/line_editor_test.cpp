// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line editor key by key, with no terminal: what each key makes of the
// line, what it says to show, and, through a small terminal of the test's
// own that draws as xterm does with the C library's widths, that the
// screen then shows exactly the prompt and the answer, with the cursor in
// its place, however the answer wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_bindings.h"
#include "console/line_editor.h"
#include "console/shared/keys.h"
#include "tests/test_seed.h"

namespace {

const screen_shape xterm_80 = {80, "\x1b[A", "\x1b[C", "\x1b[J"};
const screen_shape teletype = {};

// Feeds every key of keys; returns the last outcome, and appends to shown.
edit_outcome type(line_editor& editor, std::string_view keys, std::string& shown) {
  static const key_bindings bindings = default_bindings();
  edit_outcome outcome = edit_outcome::editing;
  while (!keys.empty()) {
    const decoded_key key = decode_arrived_key(keys, bindings, editor.single_byte);
    outcome = feed_key(editor, keys.substr(0, key.length), key.name, shown);
    keys.remove_prefix(key.length);
  }
  return outcome;
}

// ===== A terminal of its own =====

// The C library's UTF-8, which a static build may not be able to load.
locale_t c_utf8() {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return utf8;
}

constexpr const char* without_c_utf8 = "the C library's C.UTF-8 cannot be had here (a static build?)";

// The columns the C library gives a character under C.UTF-8, as a
// terminal's programs count them.
int c_library_width(char32_t point) {
  const locale_t before = uselocale(c_utf8());
  const int width = wcwidth(static_cast<wchar_t>(point));
  (void)uselocale(before);
  return width;
}

// The same for the editor: one column for what the C library calls
// unprintable, as the POSIX back-end counts it.
std::size_t c_library_columns(char32_t point) {
  const int width = c_library_width(point);
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

// A screen drawn as xterm draws it, knowing nothing of the editor's rules:
// characters decoded and measured by the C library; a Tab moves to the
// next stop of 8 (or the last column) and writes nothing; a character of
// no width joins the cell before it; a wide character that does not fit
// goes to the next row, and one wider than the window fills a row of its
// own; after the last column the cursor waits there until the next
// character. Any other control byte, or a byte of no character, reaching
// it is a fault: nothing typed may act on the terminal.
struct terminal {
  std::size_t columns;
  std::vector<std::vector<std::string>> rows{{}};  // a cell: its character and marks; "" for a wide one's right half
  std::size_t row = 0;
  std::size_t column = 0;
  bool pending_wrap = false;

  std::string& cell(std::size_t r, std::size_t c) {
    while (rows.size() <= r) {
      rows.emplace_back();
    }
    rows[r].resize(columns, " ");
    return rows[r][c];
  }

  void line_feed() {
    pending_wrap = false;
    ++row;
    column = 0;
    cell(row, 0);
  }

  void put(std::string_view character, std::size_t width) {
    if (width == 0) {
      // The cell before the cursor, or under it while it waits at the
      // last column; the left half of a wide character.
      if (pending_wrap || column > 0) {
        std::size_t before = pending_wrap ? column : column - 1;
        before -= before > 0 && cell(row, before).empty() ? 1U : 0U;
        cell(row, before) += character;
      }
      return;
    }
    if (pending_wrap || (column + width > columns && column > 0)) {
      line_feed();
    }
    cell(row, column) = std::string(character);
    if (width == 2 && column + 1 < columns) {
      cell(row, column + 1) = "";
    }
    column += width;
    if (column >= columns) {
      column = columns - 1;
      pending_wrap = true;
    }
  }

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      if (bytes.starts_with("\x1b[A")) {
        pending_wrap = false;
        row -= row > 0 ? 1 : 0;
        bytes.remove_prefix(3);
      } else if (bytes.starts_with("\x1b[C")) {
        pending_wrap = false;
        column = std::min(columns - 1, column + 1);
        bytes.remove_prefix(3);
      } else if (bytes.starts_with("\x1b[J")) {
        pending_wrap = false;
        rows.resize(row + 1);
        for (std::size_t c = column; c < columns; ++c) {
          cell(row, c) = " ";
        }
        bytes.remove_prefix(3);
      } else if (bytes[0] == '\n') {
        line_feed();
        bytes.remove_prefix(1);
      } else if (bytes[0] == '\b') {
        pending_wrap = false;
        column -= column > 0 ? 1 : 0;
        bytes.remove_prefix(1);
      } else if (bytes[0] == '\t') {
        pending_wrap = false;
        column = std::min(columns - 1, (column / 8 + 1) * 8);
        bytes.remove_prefix(1);
      } else if (bytes[0] == '\a') {
        bytes.remove_prefix(1);
      } else {
        const locale_t before = uselocale(c_utf8());
        std::mbstate_t state{};
        wchar_t point = 0;
        const std::size_t length = std::mbrtowc(&point, bytes.data(), bytes.size(), &state);
        (void)uselocale(before);
        ASSERT_TRUE(length > 0 && length <= 4) << "not a character: " << testing::PrintToString(std::string(bytes));
        const int width = c_library_width(static_cast<char32_t>(point));
        ASSERT_GE(width, 0) << "a control reached the terminal: " << testing::PrintToString(std::string(bytes));
        put(bytes.substr(0, length), static_cast<std::size_t>(width));
        bytes.remove_prefix(length);
      }
    }
  }

  [[nodiscard]] std::string screen() const {
    std::string text;
    for (const auto& r : rows) {
      std::string line;
      for (const std::string& c : r) {
        line += c;
      }
      text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    // A row the cursor went down to and nothing was written on yet.
    while (text.ends_with("\n\n")) {
      text.pop_back();
    }
    return text;
  }

  // Where the next character goes.
  [[nodiscard]] std::pair<std::size_t, std::size_t> cursor() const {
    return pending_wrap ? std::pair{row + 1, std::size_t{0}} : std::pair{row, column};
  }
};

// ===== Keys and what they make of the line =====

struct key_case {
  const char* name;
  std::string keys;
  std::string line;   // as typed, for the game's input
  std::string shown;  // what the editor said to show
};

void PrintTo(const key_case& c, std::ostream* out) { *out << c.name; }

class keys : public testing::TestWithParam<key_case> {};

TEST_P(keys, make_the_line_and_say_what_to_show) {
  line_editor editor;
  begin_line(editor, 0, xterm_80, false);
  std::string shown;
  type(editor, GetParam().keys, shown);
  EXPECT_EQ(line_text(editor), GetParam().line);
  EXPECT_EQ(shown, GetParam().shown);
}

const std::string left = "\x1b[D";
const std::string right = "\x1b[C";
const std::string home = "\x1b[H";
const std::string del = "\x1b[3~";

INSTANTIATE_TEST_SUITE_P(
    readline, keys,
    testing::Values(
        key_case{"typed_at_the_end", "12", "12", "12"},
        key_case{"left_then_typed_in", "12" + left + "3", "132", "12\b32\b"},
        key_case{"ctrl_b_and_ctrl_f",
                 "12\x02\x02\x06"
                 "3",
                 "132", "12\b\b\x1b[C32\b"},
        key_case{"home_and_end", "345" + home + "1\x1b[F" + "6", "13456", "345\b\b\b1345\b\b\b\x1b[C\x1b[C\x1b[C6"},
        key_case{"ctrl_a_and_ctrl_e",
                 "345\x01"
                 "1\x05"
                 "6",
                 "13456", "345\b\b\b1345\b\b\b\x1b[C\x1b[C\x1b[C6"},
        key_case{"delete_under_the_cursor", "123" + home + del, "23", "123\b\b\b23\x1b[J\b\b"},
        key_case{"backspace_inside", "123" + left + "\x7f", "13", "123\b\b3\x1b[J\b"},
        key_case{"ctrl_k_kills_to_the_end", "1234" + left + left + "\x0b", "12", "1234\b\b\x1b[J"},
        key_case{"ctrl_u_kills_back_from_the_cursor", "1234" + left + "\x15", "4", "1234\b\b\b\b4\x1b[J\b"},
        key_case{"ctrl_w_erases_the_word_before", "11 22 33" + left + left + "\x17", "11 33",
                 "11 22 33\b\b\b\b\b33\x1b[J\b\b"},
        key_case{"alt_b_back_a_word",
                 "11 22\x1b"
                 "b"
                 "x",
                 "11 x22", "11 22\b\bx22\b\b"},
        key_case{"ctrl_right_forward_a_word", "11 22" + home + "\x1b[1;5C" + "x", "11x 22",
                 "11 22\b\b\b\b\b\x1b[C\x1b[Cx 22\b\b\b"},
        key_case{"ctrl_left_and_alt_left_back_a_word", "11 22 33\x1b[1;5D\x1b[1;3D" + std::string("x"), "11 x22 33",
                 "11 22 33\b\b\b\b\bx22 33\b\b\b\b\b"},
        key_case{"a_tab_is_a_blank_to_ctrl_w", "11\t22\x17", "11\t", "11      22\b \b\b \b"},
        key_case{"shift_home_is_home", "12\x1b[1;2H" + std::string("3"), "312", "12\b\b312\b\b"},
        key_case{"left_at_the_start_and_delete_at_the_end_do_nothing", left + "5" + del, "5", "5"},
        key_case{"ctrl_v_takes_a_control_key_in", "\x16\x01\x16\x7f", "\x01\x7f", "^A^?"},
        // Alt and a key, taken in whole: each byte after the escape shown
        // as what it is, so neither a carriage return nor a lone lead byte
        // reaches the screen raw.
        key_case{"ctrl_v_takes_alt_and_a_key_in",
                 "\x16\x1b\r\x16\x1b\xfc\x16\x1b"
                 "a",
                 "\x1b\r\x1b\xfc\x1b"
                 "a",
                 "^[^M^[M-|^[a"},
        key_case{"keys_with_no_meaning_ring_the_bell", "\x1b[15~\x1bOP\x1bx\x07\x0f\x18", "", "\a\a\a\a\a\a"},
        // Nothing typed can act on the terminal: bytes of no character are
        // shown as cat -v shows them, and what follows is its own key.
        key_case{"a_lead_byte_then_an_escape_sequence", "\xe2\x1b[2J", "\xe2", "M-b\a"},
        key_case{"a_lead_byte_then_a_digit",
                 "\xf0"
                 "5",
                 "\xf0"
                 "5",
                 "M-p5"},
        key_case{"a_stray_continuation_byte_is_c1_csi", "\x9b", "\x9b", "M-^["},
        key_case{"a_c1_control_as_utf8", "\xc2\x9d", "\xc2\x9d", "M-BM-^]"},
        // Past the C1 controls, a lead of C2 is a letter like any other.
        key_case{"a_character_with_the_lowest_lead", "°§", "°§", "°§"},
        key_case{"an_overlong_form", "\xc0\xaf", "\xc0\xaf", "M-@M-/"},
        // The leads whose next byte has a range of its own: E0 (no overlong
        // forms), ED (no surrogates), F0 and F4 (nothing past U+10FFFF).
        key_case{"a_thai_letter_of_the_lead_e0", "\xe0\xb8\x81", "\xe0\xb8\x81", "\xe0\xb8\x81"},
        key_case{"an_overlong_three_byte_form", "\xe0\x80\xaf", "\xe0\x80\xaf", "M-`M-^@M-/"},
        key_case{"a_surrogate", "\xed\xa0\x80", "\xed\xa0\x80", "M-mM- M-^@"},
        key_case{"a_letter_past_the_basic_plane", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
        key_case{"past_the_last_code_point", "\xf4\x90\x80\x80", "\xf4\x90\x80\x80", "M-tM-^PM-^@M-^@"},
        key_case{"a_character_cut_short_by_the_end", "1\xe6\x97", "1\xe6\x97", "1M-fM-^W"},
        key_case{"letters_and_wide_characters_whole", "ä日" + left + "\x7f", "日", "ä日\b\b\b日\x1b[J\b\b"}),
    [](const testing::TestParamInfo<key_case>& row) { return std::string(row.param.name); });

TEST(line_editor_keys, enter_and_end_of_input_end_the_line) {
  line_editor editor;
  std::string shown;
  begin_line(editor, 0, xterm_80, false);
  EXPECT_EQ(type(editor, "12" + left + "\r", shown), edit_outcome::line_ended);
  EXPECT_EQ(shown, "12\b\x1b[C\n");
  // On a line, Ctrl-D deletes under the cursor, and at its end does nothing.
  begin_line(editor, 0, xterm_80, false);
  EXPECT_EQ(type(editor, "3\x04", shown), edit_outcome::editing);
  begin_line(editor, 0, xterm_80, false);
  EXPECT_EQ(type(editor, "\x04", shown), edit_outcome::input_ended);
  begin_line(editor, 0, xterm_80, false);
  EXPECT_EQ(type(editor, "4\x0c", shown), edit_outcome::redraw_wanted);
  // Enter in a search takes the answer found.
  begin_line(editor, 0, xterm_80, false);
  EXPECT_EQ(type(editor,
                 "\x12"
                 "2\r",
                 shown),
            edit_outcome::line_ended);
  EXPECT_EQ(line_text(editor), "12");
}

// readline's keys for one line, after some earlier answers: the line they
// make, where the cursor is (while a search runs, on its line: after the
// prompt and the query, where the query stands in the answer found), and
// whether the bell rang.
struct readline_case {
  const char* name;
  std::vector<std::string> earlier;
  std::string keys;
  std::string line;
  std::size_t cursor;
  bool bell = false;
};

void PrintTo(const readline_case& c, std::ostream* out) { *out << c.name; }

class readline_keys : public testing::TestWithParam<readline_case> {};

TEST_P(readline_keys, make_the_line) {
  line_editor editor;
  std::string shown;
  for (const std::string& answer : GetParam().earlier) {
    begin_line(editor, 0, xterm_80, false);
    type(editor, answer + "\r", shown);
  }
  begin_line(editor, 0, xterm_80, false);
  shown.clear();
  type(editor, GetParam().keys, shown);
  EXPECT_EQ(line_text(editor), GetParam().line);
  EXPECT_EQ(editor.cursor, GetParam().cursor);
  EXPECT_EQ(shown.find('\a') != std::string::npos, GetParam().bell) << testing::PrintToString(shown);
}

const std::string alt_y = "\x1by";
const std::string ctrl_r = "\x12";

INSTANTIATE_TEST_SUITE_P(
    killed_and_yanked, readline_keys,
    testing::Values(readline_case{"ctrl_y_yanks_what_ctrl_k_killed", {}, "1234" + home + "\x0b\x19", "1234", 4},
                    readline_case{"kills_in_a_row_are_one_kill", {}, "ab cd\x17\x17\x19", "ab cd", 5},
                    readline_case{"alt_y_rotates_the_kills",
                                  {},
                                  "1\x15"
                                  "2\x15\x19" +
                                      alt_y,
                                  "1",
                                  1},
                    readline_case{"alt_y_goes_round_the_ring",
                                  {},
                                  "1\x15"
                                  "2\x15\x19" +
                                      alt_y + alt_y,
                                  "2",
                                  1},
                    readline_case{"alt_y_after_anything_but_a_yank_rings",
                                  {},
                                  "1\x15\x19"
                                  "5" +
                                      alt_y,
                                  "15",
                                  2,
                                  true},
                    readline_case{"ctrl_y_with_nothing_killed_rings", {}, "5\x19", "5", 1, true},
                    readline_case{"alt_d_kills_a_word_on",
                                  {},
                                  "11 22" + home +
                                      "\x1b"
                                      "d",
                                  " 22",
                                  0},
                    readline_case{
                        "ctrl_delete_kills_a_word_on", {}, "11 22" + home + "\x1b[3;5~\x1b[F\x19", " 2211", 5},
                    readline_case{"alt_backspace_kills_a_word_back", {}, "11 22\x1b\x7f\x02\x19", "1122 ", 4},
                    readline_case{"ctrl_t_at_the_end_swaps_the_last_two", {}, "12\x14", "21", 2},
                    readline_case{"ctrl_t_inside_swaps_and_goes_on", {}, "123" + left + left + "\x14", "213", 2},
                    readline_case{"ctrl_t_at_the_start_rings", {}, "12" + home + "\x14", "12", 0, true},
                    readline_case{"ctrl_t_takes_a_mark_with_its_letter",
                                  {},
                                  "ae\xcc\x81\x14",
                                  "e\xcc\x81"
                                  "a",
                                  3},
                    readline_case{"undo_takes_back_what_was_typed", {}, "123\x1f", "", 0},
                    readline_case{"undo_takes_back_a_kill", {}, "1234" + left + left + "\x0b\x1f", "1234", 4},
                    readline_case{"undo_one_change_at_a_time", {}, "12" + home + "x\x1f", "12", 0},
                    readline_case{"undo_a_transpose_whole", {}, "123\x14\x1f", "123", 3},
                    readline_case{"undo_with_nothing_to_undo_rings", {}, "\x1f", "", 0, true},
                    readline_case{"ctrl_d_deletes_under_the_cursor", {}, "14" + home + "\x04", "4", 0},
                    readline_case{"ctrl_d_at_the_end_does_nothing", {}, "14\x04", "14", 2},
                    // Other terminals' keys: rxvt's Home and End, its Alt-Backspace
                    // (Esc ^H), the VT220's; F9 and F10 mean nothing here.
                    readline_case{"rxvt_home_and_end", {}, "12\x1b[7~3\x1b[8~4", "3124", 4},
                    readline_case{"vt220_home_and_end", {}, "12\x1b[1~3\x1b[4~4", "3124", 4},
                    readline_case{"esc_ctrl_h_kills_a_word_back", {}, "11 22\x1b\b", "11 ", 3},
                    readline_case{"f9_and_f10_ring_the_bell", {}, "5\x1b[20~\x1b[21~", "5", 1, true}),
    [](const testing::TestParamInfo<readline_case>& row) { return std::string(row.param.name); });

const std::vector<std::string> earlier_answers = {"1.5", "2", "1.25 3"};

INSTANTIATE_TEST_SUITE_P(
    earlier_answers, readline_keys,
    testing::Values(
        // An edit to an earlier answer is kept while stepping, until Enter.
        readline_case{"an_edited_answer_is_kept", {"1", "0.5"}, "5\x1b[A7\x1b[A\x1b[B", "0.57", 4},
        readline_case{"up_at_the_oldest_rings", {"1"}, "\x1b[A\x1b[A", "1", 1, true},
        readline_case{"alt_dot_takes_the_last_word", earlier_answers, "x \x1b.", "x 3", 3},
        readline_case{"alt_dot_again_goes_further_back", earlier_answers, "\x1b.\x1b.", "2", 1},
        readline_case{"ctrl_r_finds_the_newest_that_has_it", earlier_answers, ctrl_r + "1.", "1.25 3", 12},
        readline_case{"ctrl_r_again_finds_an_older_one", earlier_answers, ctrl_r + "1." + ctrl_r, "1.5", 12},
        readline_case{"ctrl_r_with_no_older_one_rings", earlier_answers, ctrl_r + "1." + ctrl_r + ctrl_r, "1.5", 17,
                      true},
        readline_case{"ctrl_g_gives_the_line_back", earlier_answers, "9" + ctrl_r + "1.\x07", "9", 1},
        readline_case{"escape_ends_on_what_was_found", earlier_answers, ctrl_r + "3\x1b", "1.25 3", 5},
        readline_case{"another_key_edits_what_was_found", earlier_answers,
                      ctrl_r + "2\x05"
                               "0",
                      "1.25 30", 7},
        readline_case{"backspace_searches_for_less", earlier_answers,
                      ctrl_r + "25\x7f\x7f"
                               "2",
                      "1.25 3", 13},
        readline_case{"what_is_not_there_rings", earlier_answers, ctrl_r + "7", "", 16, true},
        readline_case{"backspace_with_nothing_searched_for_rings", earlier_answers, ctrl_r + "\x7f", "", 10, true}),
    [](const testing::TestParamInfo<readline_case>& row) { return std::string(row.param.name); });

TEST(line_editor_keys, up_and_down_step_through_earlier_answers) {
  line_editor editor;
  std::string shown;
  for (const char* answer : {"5\r", "7.5\r", "7.5\r", "\r"}) {
    begin_line(editor, 0, xterm_80, false);
    type(editor, answer, shown);
  }
  // Empty answers and repeats are not kept.
  ASSERT_EQ(editor.history.size(), 2U);
  const std::string up = "\x1b[A";
  const std::string down = "\x1b[B";
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"1" + up, "7.5"},
      {"1" + up + up, "5"},
      {"1" + up + up + up, "5"},
      {"1" + up + down, "1"},
      {"1" + up + up + down, "7.5"},
      {"1" + down, "1"},
      {"1\x10\x10\x0e", "7.5"},
      {up + "0", "7.50"},
  };
  for (const auto& [keys, line] : steps) {
    begin_line(editor, 0, xterm_80, false);
    type(editor, keys, shown);
    EXPECT_EQ(line_text(editor), line) << testing::PrintToString(keys);
  }
  for (int i = 0; i < 150; ++i) {
    begin_line(editor, 0, xterm_80, false);
    type(editor, std::to_string(i) + "\r", shown);
  }
  EXPECT_EQ(editor.history.size(), history_length);
}

TEST(line_editor_keys, a_line_holds_what_a_terminal_line_holds) {
  line_editor editor;
  std::string shown;
  begin_line(editor, 0, xterm_80, false);
  type(editor, std::string(longest_line, '1') + "2ä", shown);
  EXPECT_EQ(line_text(editor), std::string(longest_line, '1'));
  EXPECT_TRUE(shown.ends_with("\a\a"));
}

// Typed at its start (each key a change inside the line), a line holds as
// much as typed at its end.
TEST(line_editor_keys, a_line_typed_at_its_start_holds_as_much) {
  line_editor editor;
  std::string shown;
  begin_line(editor, 0, xterm_80, false);
  type(editor, "1" + home + std::string(longest_line, '2'), shown);
  EXPECT_EQ(line_text(editor), std::string(longest_line - 1, '2') + "1");
}

// Alt-. brings an earlier answer's last word back where it fits to the
// byte, and rings the bell where it does not.
TEST(line_editor_keys, a_word_brought_back_fills_the_line_to_the_byte) {
  for (const auto& [room, fits] : {std::pair{std::size_t{2}, true}, std::pair{std::size_t{1}, false}}) {
    line_editor editor;
    std::string shown;
    begin_line(editor, 0, xterm_80, false);
    type(editor, "1 ab\r", shown);
    begin_line(editor, 0, xterm_80, false);
    const std::string typed(longest_line - room, '7');
    type(editor, typed + "\x1b.", shown);
    EXPECT_EQ(line_text(editor), fits ? typed + "ab" : typed) << room << " bytes of room";
    EXPECT_EQ(shown.ends_with("\a"), !fits) << room << " bytes of room";
  }
}

TEST(line_editor_keys, in_a_latin1_locale_a_byte_is_a_character) {
  line_editor editor;
  std::string shown;
  begin_line(editor, 0, xterm_80, true);
  type(editor, "\xe4\xc3\xa4\x9b\x7f", shown);
  EXPECT_EQ(line_text(editor), "\xe4\xc3\xa4");
  EXPECT_EQ(shown, "\xe4\xc3\xa4M-^[\b \b\b \b\b \b\b \b");
}

// A paste is one burst of keys: shown once, so what it writes grows with
// the line, not with its square.
TEST(line_editor_keys, a_burst_is_shown_once) {
  const auto pasted_into_the_middle = [](std::size_t length) {
    line_editor editor;
    std::string shown;
    begin_line(editor, 0, xterm_80, false);
    type(editor, std::string(length / 2, '1') + "\x01", shown);
    shown.clear();
    for (std::size_t i = 0; i < length / 2; ++i) {
      feed_key(editor, "2", key_name::character, shown, i + 1 < length / 2);
    }
    return shown.size();
  };
  const std::size_t short_paste = pasted_into_the_middle(1000);
  const std::size_t long_paste = pasted_into_the_middle(4000);
  EXPECT_LE(long_paste, 5 * short_paste) << short_paste << " bytes for 1000, " << long_paste << " for 4000";
}

TEST(line_editor_keys, a_teletype_edits_at_the_end_only) {
  line_editor editor;
  std::string shown;
  begin_line(editor, 0, teletype, false);
  type(editor, "12" + left + "3\t\x7f\x7f" + home + "\x0b" + del, shown);
  EXPECT_EQ(line_text(editor), "12");
  EXPECT_EQ(shown, "123     \b\b\b\b\b\b \b");
}

// ===== The screen shows the prompt and the answer, wrapped or not =====

struct wrap_case {
  const char* name;
  std::size_t columns;
  std::size_t prompt;
  std::string keys;
};

void PrintTo(const wrap_case& c, std::ostream* out) { *out << c.name; }

// The screen of a prompt and an answer written out plainly, each character
// once at the end, and where the cursor belongs: a control in caret
// notation, bytes of no character as cat -v shows them, a Tab as the
// blanks to the next stop.
void write_plainly(terminal& plain, const typed_character& c) {
  const auto caret = [](unsigned char byte) { return std::string{'^', static_cast<char>(byte ^ 0x40U)}; };
  if (c.name == key_name::control) {
    plain.write(caret(static_cast<unsigned char>(c.bytes[0])));
  } else if (c.name == key_name::not_a_character) {
    for (const char byte : c.text()) {
      const auto low = static_cast<unsigned char>(static_cast<unsigned char>(byte) & 0x7FU);
      plain.write("M-" + (low < 0x20 || low == 0x7f ? caret(low) : std::string(1, static_cast<char>(low))));
    }
  } else if (c.text() == "\t") {
    const std::size_t at = plain.cursor().second;
    plain.write(std::string(std::max(at, std::min((at / 8 + 1) * 8, plain.columns - 1)) - at, ' '));
  } else {
    plain.write(c.text());
  }
}

struct plain_screen {
  std::string screen;
  std::pair<std::size_t, std::size_t> cursor;
};

plain_screen written_plainly(std::size_t columns, std::size_t prompt, const line_editor& editor) {
  terminal plain{columns};
  plain.write(std::string(prompt, 'p'));
  std::pair<std::size_t, std::size_t> cursor = plain.cursor();
  for (std::size_t i = 0; i < editor.line.size(); ++i) {
    write_plainly(plain, editor.line[i]);
    if (i + 1 == editor.cursor) {
      cursor = plain.cursor();
    }
  }
  return {plain.screen(), cursor};
}

// Keys typed at a prompt, after some earlier answers (for Up, Alt-. and
// Ctrl-R), and checked after each burst: every key its own, or bursts of
// burst keys, shown once at their last.
void expect_screen_as_written(std::size_t columns, std::size_t prompt, std::string_view keys,
                              character_columns columns_of = nullptr, std::size_t burst = 1) {
  terminal screen{columns};
  screen.write(std::string(prompt, 'p'));
  line_editor editor;
  const screen_shape shape{columns, "\x1b[A", "\x1b[C", "\x1b[J", columns_of};
  for (const char* answer : {"12\r", "\xc3\xa4\xe6\x97\xa5 3\r", "1\t\xe2\x9a\xa1\r"}) {
    std::string ignored;
    begin_line(editor, 0, shape, false);
    type(editor, answer, ignored);
  }
  begin_line(editor, prompt, shape, false);
  static const key_bindings bindings = default_bindings();
  std::string typed;
  for (std::size_t count = 1; !keys.empty(); ++count) {
    const decoded_key key = decode_arrived_key(keys, bindings, false);
    std::string shown;
    const bool more_keys_coming = count % burst != 0 && key.length < keys.size();
    feed_key(editor, keys.substr(0, key.length), key.name, shown, more_keys_coming);
    screen.write(shown);
    typed += std::string(keys.substr(0, key.length));
    keys.remove_prefix(key.length);
    if (more_keys_coming) {
      continue;
    }
    const plain_screen expected = written_plainly(columns, prompt, editor);
    ASSERT_EQ(screen.screen(), expected.screen) << "after " << testing::PrintToString(typed);
    ASSERT_EQ(screen.cursor(), expected.cursor) << "after " << testing::PrintToString(typed);
  }
}

class wrapped : public testing::TestWithParam<wrap_case> {};

TEST_P(wrapped, the_screen_shows_the_prompt_and_the_answer) {
  if (c_utf8() == locale_t{}) {
    GTEST_SKIP() << without_c_utf8;
  }
  expect_screen_as_written(GetParam().columns, GetParam().prompt, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    rows, wrapped,
    testing::Values(
        // xterm, 85 digits, 8 Backspaces, X: the screen holds 77 digits and X.
        wrap_case{"erased_back_over_the_edge", 80, 0, std::string(85, '7') + std::string(8, '\x7f') + "X"},
        // The page at 37 columns: 46 characters, 12 Backspaces, Ctrl-U.
        wrap_case{"killed_back_over_the_edge", 37, 0, std::string(46, '4') + std::string(12, '\x7f') + "\x15"},
        wrap_case{"filled_to_the_last_column", 10, 4, "123456" + left + right + "\x7f" + "x"},
        wrap_case{"moved_over_the_edge", 10, 4, "1234567890123" + home + "x" + "\x1b[F" + "y"},
        wrap_case{"a_wide_character_at_the_last_column", 10, 3, "123456日7" + left + left + "\x7f"},
        wrap_case{"inserted_before_a_wrap", 10, 2, "abcdefghij" + home + "XYZ" + del + del},
        // A Tab typed before text: blanks to the stop, the text after them.
        wrap_case{"a_tab_typed_before_text", 80, 0, "12" + home + "\t"},
        wrap_case{"a_tab_at_the_last_column", 10, 7, "ab\tc" + left + left + "\x7f"},
        // A combining mark moves and is erased with its letter.
        wrap_case{"a_mark_moved_over_with_its_letter", 80, 0, "e\xcc\x81" + left + "X"},
        wrap_case{"a_mark_erased_with_its_letter", 80, 0, "ae\xcc\x81\x7fX"},
        wrap_case{"a_mark_deleted_with_its_letter", 80, 0, "xe\xcc\x81y" + home + right + del},
        // The C library's wide signs: two columns each.
        wrap_case{"wide_signs", 80, 0,
                  "a\xe2\x9a\xa1\xe2\x9a\xa1"
                  "b" +
                      left + left + "X"},
        wrap_case{"a_wide_sign_at_the_edge", 6, 3, "ab\xe2\x8c\x9a" + home + "x"},
        // Windows narrower than what is typed: nothing is lost or left.
        wrap_case{"a_wide_character_in_one_column", 1, 0, "\xe6\x97\xa5x" + left + "\x7f"},
        wrap_case{"a_byte_of_no_character_in_three_columns", 3, 0, "\xffx" + home + "y"},
        wrap_case{"a_cut_character_in_ten_columns", 10, 4, "\xf0\x9f\x98x" + left + "\x7f"},
        wrap_case{"a_control_in_one_column", 1, 0, "\x16\x01x" + home + del},
        wrap_case{"a_wide_character_in_two_columns", 2, 1, "\xe6\x97\xa5\xe6\x97\xa5" + left + "x"}),
    [](const testing::TestParamInfo<wrap_case>& row) { return std::string(row.param.name); });

// Any keys, on windows from one column wide, prompts of any length:
// letters, wide and zero-width characters, Tabs, controls taken in with
// Ctrl-V and characters cut short, by Unicode's widths and by the C
// library's.
TEST(wrapped_answers, any_keys_keep_the_screen_as_written) {
  if (c_utf8() == locale_t{}) {
    GTEST_SKIP() << without_c_utf8;
  }
  std::mt19937_64 random(test_seed(20261221));
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const std::vector<std::string> keys = {
      "1", "2", " ", "ä", "日", "\x7f", del, left, right, home, "\x1b[F", "\x0b", "\x15", "\x17", "\033b", "\033f",
      "\x02", "\x06", "\t", "\xcc\x81", "\xe2\x9a\xa1", "\xe2\x8c\x9a", "\xef\xb8\xb0", "\xf0\x9f\x88\x80", "\x16\x01",
      "\xe6\x97",
      // readline's other keys: kills, yanks, transposes, undo, the
      // earlier answers and the search through them.
      "\x19", "\033y", "\033d", "\033.", "\x14", "\x1f", "\x04", "\x1b[A", "\x1b[B", "\x12", "\x07", "\x1b\x7f",
      "\x1b[3;5~",
      // Stray bytes and sequences, whole or cut, that must neither
      // reach the screen nor lead the cursor astray.
      "\xff", "\x9b", "\xc3", "\x1b[2J", "\x1b[15~", "\x1bOP", "\x1b[", "\x1b", "\x1b[1;5C", "\x1b[200~"};
  const std::vector<std::size_t> widths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 80};
  for (int run = 0; run < 600; ++run) {
    const std::size_t columns = widths[pick(widths.size())];
    const std::size_t prompt = pick(columns);
    const character_columns columns_of = run % 2 == 0 ? nullptr : c_library_columns;
    std::string typed;
    for (int i = 0; i < 60; ++i) {
      typed += keys[pick(keys.size())];
    }
    // End, then Ctrl-U: the prompt alone, the cursor right after it.
    typed += "\x1b[F\x15";
    SCOPED_TRACE(testing::Message() << columns << " columns, prompt " << prompt
                                    << (columns_of != nullptr ? ", the C library's widths" : ""));
    // Every third run in bursts of up to seven keys, as a paste comes.
    const std::size_t burst = run % 3 == 0 ? 1 + pick(7) : 1;
    expect_screen_as_written(columns, prompt, typed, columns_of, burst);
    if (HasFatalFailure()) {
      return;
    }
  }
}

}  // namespace
