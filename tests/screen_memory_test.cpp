// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The POSIX back-end's memory of the screen, fed a stream of written bytes
// and the console's marks as the console feeds it, and drawn again into a
// file that stands for the terminal: what a redraw shows, and what a
// redraw with an answer's bytes on their way writes after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"

namespace {

constexpr std::string_view clear = "\x1b[H\x1b[2J";
constexpr std::size_t memory_limit = std::size_t{256} * 1024;

// The terminal's output, into a file for the length of a test.
struct screen_memory : testing::Test {
  void SetUp() override {
    the_terminal = posix_terminal{};
    the_terminal.sequences.clear = clear;
    (void)std::fflush(stdout);
    saved_output = dup(STDOUT_FILENO);
    std::string name = (std::filesystem::temp_directory_path() / "tolvi-screen-XXXXXX").string();
    terminal = mkstemp(name.data());
    ASSERT_GE(terminal, 0);
    unlink(name.c_str());
    dup2(terminal, STDOUT_FILENO);
  }

  void TearDown() override {
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    close(terminal);
  }

  // Bytes the console's flush hands over, as the back-end writes them:
  // those it drops are counted as written and not shown.
  static void write(std::string_view bytes) {
    while (!bytes.empty()) {
      bool drop = false;
      const std::size_t now = bytes_to_write_now(bytes.size(), drop);
      if (!drop) {
        write_all_or_drop(bytes.substr(0, now));
      }
      note_written(bytes.substr(0, now));
      bytes.remove_prefix(now);
    }
  }

  // Everything the terminal got since the last look. (pread leaves the
  // offset the back-end writes at alone.)
  std::string terminal_got() {
    std::string got;
    std::array<char, 65536> piece{};
    for (ssize_t read = 0; (read = pread(terminal, piece.data(), piece.size(), seen)) > 0; seen += read) {
      got.append(piece.data(), static_cast<std::size_t>(read));
    }
    return got;
  }

  std::string redrawn() {
    (void)terminal_got();
    draw_screen_again();
    return terminal_got();
  }

  int saved_output = -1;
  int terminal = -1;
  off_t seen = 0;
};

TEST_F(screen_memory, answers_done_are_drawn_as_finally_shown_and_the_one_being_typed_not_at_all) {
  // "old", the clear, the menu and a prompt, in one flush.
  platform_screen_cleared(3 + clear.size());
  platform_answer_begins(3 + clear.size() + 7);
  write("old" + std::string(clear) + "menu\n> ");
  // The editor's bytes for 1, Backspace, 2; then Enter, a line end and the
  // next prompt in one flush, the answer half typed there.
  write("1\b \b2");
  platform_answer_done("2\n", 2);
  platform_answer_begins(2 + 9);
  write("\r\nVirhe!\n> ");
  write("3\b");
  EXPECT_EQ(redrawn(), std::string(clear) + "menu\n> 2\nVirhe!\n> ");
}

TEST_F(screen_memory, a_clear_in_the_same_flush_as_an_answer_forgets_it) {
  platform_answer_begins(2);
  write("> ");
  write("12");
  platform_answer_done("12\n", 1);
  platform_screen_cleared(1 + clear.size());
  write("\n" + std::string(clear) + "new");
  EXPECT_EQ(redrawn(), std::string(clear) + "new");
}

// Each screen's marks are given while the one before is still to be
// written, as where keys typed ahead answer a screen before it is flushed.
TEST_F(screen_memory, many_screens_each_marked_ahead_of_the_last_keep_their_own_answer) {
  std::string unwritten;
  for (int i = 0; i < 200; ++i) {
    const std::string prompt = "screen " + std::to_string(i) + "\n> ";
    const std::string answer = std::to_string(i) + "\n";
    const std::size_t ahead = unwritten.size();
    platform_screen_cleared(ahead + clear.size());
    platform_answer_begins(ahead + clear.size() + prompt.size());
    platform_answer_done(answer, ahead + clear.size() + prompt.size() + answer.size());
    const std::string last = unwritten;
    write(last);
    unwritten.assign(clear).append(prompt).append(answer);
    if (i > 0) {
      ASSERT_EQ(redrawn(), last) << "at screen " << i - 1;
    }
  }
}

TEST_F(screen_memory, past_its_bound_the_top_is_forgotten_with_an_answer_begun_there) {
  platform_answer_begins(0);
  write(std::string(memory_limit + 1, 'e'));  // the editor's, however it came to be so long
  // Still being typed: the editor shows it again, nothing of it here.
  EXPECT_EQ(redrawn(), clear);
  platform_answer_done("answer\n", 1);
  write("\n" + std::string(100, 'x'));
  EXPECT_EQ(redrawn(), std::string(clear) + "answer\n" + std::string(100, 'x'));
  write(std::string(memory_limit, 'y'));
  EXPECT_EQ(redrawn(), std::string(clear) + std::string(memory_limit, 'y'));
}

TEST_F(screen_memory, a_redraw_with_an_answer_done_on_its_way_shows_it_as_done_in_place_of_its_bytes) {
  platform_answer_begins(2);
  write("> 7");
  platform_answer_done("7\n", 1);
  platform_answer_begins(1 + 7);
  platform_answer_done("12\n", 1 + 7 + 8);
  const std::string flush = "\nmenu\n> 1\b2\x1b[C\r\nnext\n";
  write(flush.substr(0, 4));
  // Continued after a stop here: drawn again before the next attempt.
  EXPECT_EQ(redrawn(), std::string(clear) + "> 7\nmen");
  drop_answer_if_drawn_again(true);
  write(flush.substr(4));
  EXPECT_EQ(terminal_got(), "u\n> 12\nnext\n");
  EXPECT_EQ(redrawn(), std::string(clear) + "> 7\nmenu\n> 12\nnext\n");
}

TEST_F(screen_memory, a_redraw_while_an_answer_is_typed_drops_its_bytes_until_the_editor_shows_it) {
  platform_answer_begins(2);
  write("> ");
  write("1");
  EXPECT_EQ(redrawn(), std::string(clear) + "> ");
  drop_answer_if_drawn_again(true);
  write("2");
  EXPECT_EQ(terminal_got(), "");
  // The console is told, and shows the answer again whole.
  EXPECT_TRUE(platform_screen_redrawn());
  write("12");
  EXPECT_EQ(terminal_got(), "12");
  platform_answer_done("12\n", 1);
  write("\n");
  EXPECT_EQ(redrawn(), std::string(clear) + "> 12\n");
}

}  // namespace
