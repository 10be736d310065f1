// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "tests/session_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/exec_arguments.h"

namespace {

// A descriptor of -1 is not open. Callers that close input early set it back to -1, which tells
// finish() not to close it again.
struct running_game {
  pid_t pid = -1;
  int input = -1;   // our end of the game's standard input
  int output = -1;  // our end of the game's standard output
};

running_game start_game() {
  std::array<int, 2> to_game{};
  std::array<int, 2> from_game{};
  if (pipe(to_game.data()) != 0 || pipe(from_game.data()) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order they are added, before the game starts.
  posix_spawn_file_actions_adddup2(&actions, to_game[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_game[1], STDOUT_FILENO);
  // The game must not keep the writing end of its own input: with that open, it would never see
  // the end of input.
  posix_spawn_file_actions_addclose(&actions, to_game[1]);
  posix_spawn_file_actions_addclose(&actions, from_game[0]);
  std::vector<std::string> command = command_under_test();
  const std::vector<char*> argv = exec_arguments(command);
  running_game game;
  if (posix_spawnp(&game.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies of these ends. If ours of from_game[1] stayed open, reading the
  // output would never reach its end.
  close(to_game[0]);
  close(from_game[1]);
  game.input = to_game[1];
  game.output = from_game[0];
  return game;
}

// Closes both pipes before waiting, so a game still waiting for input meets its end instead of
// keeping waitpid blocked. A game ended by a signal gives -1.
int finish(running_game& game) {
  if (game.input >= 0) {
    close(game.input);
  }
  close(game.output);
  int status = 0;
  waitpid(game.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what the game has written, waiting up to timeout_ms for the first
// bytes; false at end of output or on time-out.
bool read_some(int fd, std::string& into, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  // A closed pipe also counts as ready; the read below then returns 0, which is how the end of
  // output is noticed.
  if (poll(&ready, 1, timeout_ms) <= 0) {
    return false;
  }
  std::array<char, 65536> buffer{};
  const ssize_t got = read(fd, buffer.data(), buffer.size());
  if (got <= 0) {
    return false;
  }
  into.append(buffer.data(), static_cast<std::size_t>(got));
  return true;
}

// Counted afresh for each read_some() call, so it limits a silence and not the length of a whole
// session.
constexpr int patience_ms = 10000;

}  // namespace

std::vector<std::string> command_under_test() {
  const char* override_command = std::getenv("TOLVI_UNDER_TEST");
  // An empty variable counts as unset.
  if (override_command == nullptr || *override_command == '\0') {
    return {TOLVI_BINARY};
  }
  std::vector<std::string> words;
  std::istringstream split(override_command);
  for (std::string word; split >> word;) {
    words.push_back(word);
  }
  return words;
}

// One write may take only part of the bytes, so the rest is offered again until nothing is left or
// a write fails.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

session_result run_session(std::string_view input) {
  running_game game = start_game();
  // Written from a child so that a large script cannot fill the pipe while
  // the game's output goes unread.
  const pid_t writer = fork();
  // Leaves by _exit so that the test program's exit handlers and buffered output are not run a
  // second time in the child.
  if (writer == 0) {
    close(game.output);
    write_all(game.input, input);
    _exit(0);
  }
  // The writer holds its own copy. With ours closed, the game sees the end of input as soon as the
  // writer exits.
  close(game.input);
  game.input = -1;
  session_result result;
  while (read_some(game.output, result.output, patience_ms)) {
  }
  waitpid(writer, nullptr, 0);
  result.exit_status = finish(game);
  return result;
}

session_result run_dialogue(const exchange* steps, std::size_t count) {
  running_game game = start_game();
  session_result result;
  std::size_t seen = 0;  // each expected text is looked for after the last
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t found = 0;
    // Searches again from seen after each read, since a text can arrive split over two reads.
    // Starting at seen keeps a repeated prompt, such as the main menu's last line, from being
    // matched by its earlier showing.
    while ((found = result.output.find(steps[i].wait_for, seen)) == std::string::npos) {
      if (!read_some(game.output, result.output, patience_ms)) {
        // The input is still open here, so finish() closes it along with the output.
        result.exit_status = finish(game);
        return result;
      }
    }
    seen = found + steps[i].wait_for.size();
    write_all(game.input, steps[i].answer);
  }
  close(game.input);
  game.input = -1;
  while (read_some(game.output, result.output, patience_ms)) {
  }
  result.exit_status = finish(game);
  return result;
}
