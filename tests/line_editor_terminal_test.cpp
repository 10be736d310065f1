// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Answers typed at a terminal: every key the player types is shown by the
// game where it is used, and can be mended with the terminal's own keys.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/case_names.h"
#include "tests/pty_session.h"
#include "tests/terminal_fixture.h"

namespace {

// Keys typed at the main menu, and what the screen shows from the menu on
// up to the key prompt of quitting: each case ends by quitting. The
// terminal's own keys (stty) come on top of readline's; one switched off
// there leaves readline's.
struct editing_case {
  const char* name;
  std::string keys;
  std::string shown;
  const char* stty = nullptr;  // the terminal's settings, when not its defaults
};

void PrintTo(const editing_case& c, std::ostream* out) { *out << c.name; }

// The keys typed at the main menu showed shown, ending with the answer that
// quits: the key prompt follows, and a key ends the game cleanly.
void expect_shown_then_quit(in_terminal& test, const std::string& shown) {
  terminal_game& game = test.game;
  const std::size_t from = game.screen.size() >= menu.size() ? game.screen.rfind(menu) + menu.size() : 0;
  EXPECT_NE(wait_for_text(game, shown + key_prompt, from), std::string::npos)
      << testing::PrintToString(game.screen.substr(from));
  type_keys(game, "q");
  test.expect_clean_exit();
}

class editing : public in_terminal, public testing::WithParamInterface<editing_case> {};

TEST_P(editing, mends_the_answer_on_the_screen) {
  if (GetParam().stty != nullptr) {
    restart({.stty = GetParam().stty});
  }
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, GetParam().keys);
  expect_shown_then_quit(*this, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, editing,
                         testing::Values(editing_case{"backspace",
                                                      "12\x7f\x7f"
                                                      "3\r",
                                                      "12" + erased + erased + "3\n"},
                                         editing_case{"control_h_erases_too", "7\b3\r", "7" + erased + "3\n"},
                                         editing_case{"kill_the_line",
                                                      "9 9 9\x15"
                                                      "3\r",
                                                      "9 9 9" + erased + erased + erased + erased + erased + "3\n"},
                                         editing_case{"erase_a_word",
                                                      "5 66\x17\x17"
                                                      "3\r",
                                                      "5 66" + erased + erased + erased + erased + "3\n"},
                                         editing_case{"a_letter_erased_whole",
                                                      "ä\x7f"
                                                      "3\r",
                                                      "ä" + erased + "3\n"},
                                         editing_case{"a_tab_as_blanks_to_the_stop",
                                                      "\t\x7f"
                                                      "3\r",
                                                      "        \b\b\b\b\b\b\b\b3\n"},
                                         editing_case{"an_arrow_is_not_shown", "\x1b[D3\x1b[C\r", "3\n"},
                                         editing_case{"a_control_key_taken_in_shows_in_caret_notation",
                                                      "\x16\x07\x7f"
                                                      "3\r",
                                                      "^G" + erased + erased + "3\n"},
                                         editing_case{"a_key_with_no_meaning_rings_the_bell",
                                                      "\x07\x0f\x18"
                                                      "3\r",
                                                      "\a\a\a3\n"},
                                         // On a line the end-of-input key deletes under the cursor.
                                         editing_case{"ctrl_d_deletes_under_the_cursor", "43\x01\x04\r",
                                                      "43\b\b3" + xterm_sequence("ed", "\x1b[J") + "\n"},
                                         editing_case{"leading_blanks_and_empty_lines", "\r  3\r", "\n  3\n"},
                                         // The cursor moves by xterm's own sequences, from terminfo.
                                         editing_case{"home_and_delete", "x3\x1b[H\x1b[3~\r",
                                                      "x3\b\b3" + xterm_sequence("ed", "\x1b[J") + "\n"},
                                         editing_case{"ctrl_a_then_ctrl_k",
                                                      "12\x01\x0b"
                                                      "3\r",
                                                      "12\b\b3" + xterm_sequence("ed", "\x1b[J") + "\n"},
                                         // A lead byte cannot swallow the escape after it: the
                                         // screen is not cleared.
                                         editing_case{"a_lead_byte_then_a_clear",
                                                      "\xe2\x1b[2J\x7f"
                                                      "3\r",
                                                      "M-b\a" + erased + erased + erased + "3\n"},
                                         editing_case{"a_c1_control",
                                                      "\xc2\x9b\x15"
                                                      "3\r",
                                                      "M-BM-^[" + repeated(erased, 7) + "3\n"},
                                         editing_case{"erase_moved_by_stty",
                                                      "4\x18"
                                                      "3\r",
                                                      "4" + erased + "3\n", "erase ^X"},
                                         editing_case{"erase_switched_off_leaves_backspace",
                                                      "4\x7f"
                                                      "3\r",
                                                      "4" + erased + "3\n", "erase undef"},
                                         // NUL, the value of a key switched off, is no key: the bell.
                                         editing_case{"word_erase_switched_off_leaves_ctrl_w",
                                                      std::string("4\0\x17"
                                                                  "3\r",
                                                                  5),
                                                      "4\a" + erased + "3\n", "werase undef"},
                                         // The terminal's kill, reprint and lnext keys moved with stty.
                                         editing_case{"kill_moved_by_stty",
                                                      "44\x18"
                                                      "3\r",
                                                      "44" + erased + erased + "3\n", "kill ^X"},
                                         editing_case{"lnext_moved_by_stty",
                                                      "\x0f\x07\x7f\x7f"
                                                      "3\r",
                                                      "^G" + erased + erased + "3\n", "lnext ^O"},
                                         editing_case{"kill_switched_off_leaves_ctrl_u",
                                                      "44\x15"
                                                      "3\r",
                                                      "44" + erased + erased + "3\n", "kill undef"}),
                         name_of_row{});

// Keys whose bytes arrive apart, as over a slow line or typed by hand (Esc
// as Meta): the rest of a key within half a second is still that key, as
// readline waits for it; after that a lone Escape is a key of its own.
struct apart_case {
  const char* name;
  std::vector<std::string> pieces;  // typed with a pause between each two
  int pause_ms;
  std::string shown;
};

void PrintTo(const apart_case& c, std::ostream* out) { *out << c.name; }

class apart : public in_terminal, public testing::WithParamInterface<apart_case> {};

TEST_P(apart, keys_whose_bytes_arrive_apart) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  for (std::size_t i = 0; i < GetParam().pieces.size(); ++i) {
    if (i > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().pause_ms));
    }
    type_keys(game, GetParam().pieces[i]);
  }
  expect_shown_then_quit(*this, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, apart,
                         testing::Values(apart_case{"an_arrow_cut_after_its_escape",
                                                    {"43\x1b", "[D\x7f\r"},
                                                    50,
                                                    "43\b\b3" + xterm_sequence("ed", "\x1b[J") + "\n"},
                                         apart_case{"a_letter_cut_after_its_lead",
                                                    {"\xc3",
                                                     "\xa4\x7f"
                                                     "3\r"},
                                                    50,
                                                    "ä" + erased + "3\n"},
                                         apart_case{"esc_then_b_typed_by_hand",
                                                    {"3 4\x1b", "b\x0b\x7f\r"},
                                                    300,
                                                    "3 4\b\b" + xterm_sequence("ed", "\x1b[J") + "\n"}),
                         name_of_row{});

}  // namespace
