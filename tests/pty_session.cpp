// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "tests/pty_session.h"

#include <fcntl.h>
#include <poll.h>
// openpty's header: glibc's and musl's <pty.h>; the BSDs and macOS keep it
// elsewhere.
#if defined(__APPLE__) || defined(__NetBSD__) || defined(__OpenBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>
#endif
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int patience_ms = 10000;

// Reads what is shown within timeout_ms; false if nothing came.
bool read_screen(terminal_game& game, int timeout_ms) {
  pollfd ready{game.master, POLLIN, 0};
  if (poll(&ready, 1, timeout_ms) <= 0) {
    return false;
  }
  std::array<char, 4096> bytes{};
  const ssize_t got = read(game.master, bytes.data(), bytes.size());
  if (got <= 0) {
    return false;
  }
  for (ssize_t i = 0; i < got; ++i) {
    if (bytes[static_cast<std::size_t>(i)] != '\r') {
      game.screen.push_back(bytes[static_cast<std::size_t>(i)]);
    }
  }
  return true;
}

}  // namespace

terminal_game start_in_terminal(const terminal_options& options) {
  terminal_game game;
  winsize size{24, 80, 0, 0};
  if (openpty(&game.master, &game.slave, nullptr, nullptr, &size) != 0) {
    game.no_terminal = std::string("openpty: ") + std::strerror(errno);
    game.master = -1;
    game.slave = -1;
    return game;
  }
  // The child says when it is ready (its signals set), then waits, when
  // asked, until both ends of its terminal are closed here: the game then
  // starts on a terminal already hung up.
  std::array<int, 2> ready{-1, -1};
  std::array<int, 2> window_closed{-1, -1};
  if (options.hung_up_first && (pipe(ready.data()) != 0 || pipe(window_closed.data()) != 0)) {
    game.no_terminal = std::string("pipe: ") + std::strerror(errno);
    return game;
  }
  game.pid = fork();
  if (game.pid == 0) {
    // A session of its own, with the terminal as its controlling terminal,
    // so that Ctrl-C reaches it as it would from a shell.
    setsid();
    ioctl(game.slave, TIOCSCTTY, 0);
    dup2(game.slave, STDIN_FILENO);
    dup2(game.slave, STDOUT_FILENO);
    dup2(game.slave, STDERR_FILENO);
    close(game.master);
    close(game.slave);
    if (options.stty != nullptr) {
      // As the player would set them, with stty on the game's terminal.
      const std::string command = std::string("stty ") + options.stty;
      // NOLINTNEXTLINE(cert-env33-c): the test's own settings, nothing from outside
      if (std::system(command.c_str()) != 0) {
        _exit(127);
      }
    }
    if (options.errors != nullptr) {
      const int errors = open(options.errors, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errors, STDERR_FILENO);
      close(errors);
    }
    if (options.output != nullptr) {
      const int output = open(options.output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(output, STDOUT_FILENO);
      close(output);
    }
    if (options.input != nullptr) {
      const int input = open(options.input, O_RDONLY);
      dup2(input, STDIN_FILENO);
      close(input);
    }
    if (options.hangup_ignored) {
      (void)std::signal(SIGHUP, SIG_IGN);
    }
    if (options.interrupts_ignored) {
      (void)std::signal(SIGINT, SIG_IGN);
      (void)std::signal(SIGQUIT, SIG_IGN);
    }
    if (options.hangup_blocked) {
      sigset_t hangup;
      sigemptyset(&hangup);
      sigaddset(&hangup, SIGHUP);
      sigprocmask(SIG_BLOCK, &hangup, nullptr);
    }
    if (options.locale != nullptr) {
      setenv("LC_ALL", options.locale, 1);
    }
    if (options.locale_path != nullptr) {
      setenv("LOCPATH", options.locale_path, 1);
    }
    if (options.non_blocking) {
      fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    }
    if (options.term != nullptr) {
      setenv("TERM", options.term, 1);
    } else {
      unsetenv("TERM");
    }
    // Signals that dump core are tested too: no core files.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.hung_up_first) {
      close(window_closed[1]);
      close(ready[0]);
      const char byte = 1;
      while (write(ready[1], &byte, 1) < 0 && errno == EINTR) {
      }
      close(ready[1]);
      char closed = 0;
      while (read(window_closed[0], &closed, 1) < 0 && errno == EINTR) {
      }
      close(window_closed[0]);
    }
    execl(TOLVI_BINARY, TOLVI_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (options.hung_up_first) {
    close(ready[1]);
    char byte = 0;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    close(game.master);
    close(game.slave);
    game.master = -1;
    game.slave = -1;
    close(window_closed[0]);
    close(window_closed[1]);
  }
  return game;
}

std::size_t wait_for_text(terminal_game& game, std::string_view text, std::size_t from) {
  for (;;) {
    const std::size_t found = game.screen.find(text, from);
    if (found != std::string::npos) {
      return found + text.size();
    }
    if (!read_screen(game, patience_ms)) {
      return std::string::npos;
    }
  }
}

bool stays_quiet(terminal_game& game, int ms) { return !read_screen(game, ms); }

void type_keys(terminal_game& game, std::string_view keys) {
  if (write(game.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::abort();
  }
}

termios terminal_mode(const terminal_game& game) {
  termios mode{};
  tcgetattr(game.slave, &mode);
  return mode;
}

int wait_for_end(terminal_game& game) {
  int status = 0;
  for (int waited = 0; waited < patience_ms; waited += 10) {
    if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
      game.pid = -1;
      // What it wrote last may still be on its way.
      while (read_screen(game, 50)) {
      }
      return status;
    }
    read_screen(game, 10);
  }
  return -1;
}

int wait_for_end_unread(terminal_game& game, int ms) {
  int status = 0;
  for (int waited = 0; waited < ms; waited += 10) {
    if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
      game.pid = -1;
      return status;
    }
    usleep(10000);
  }
  return -1;
}

void close_terminal(terminal_game& game) {
  if (game.pid > 0) {
    kill(game.pid, SIGKILL);
    waitpid(game.pid, nullptr, 0);
  }
  close(game.master);
  close(game.slave);
}

long resident_kilobytes(pid_t pid) {
#ifdef __linux__
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(std::strlen("VmRSS:")));
    }
  }
  return -1;
#else
  return resident_kilobytes_from_ps(pid);
#endif
}

long resident_kilobytes_from_ps(pid_t pid) {
  // The command is made of a number alone; nothing outside can change it.
  const std::string command = "ps -o rss= -p " + std::to_string(pid) + " 2>/dev/null";
  FILE* const ps = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
  if (ps == nullptr) {
    return -1;
  }
  std::array<char, 64> line{};
  const bool read = std::fgets(line.data(), static_cast<int>(line.size()), ps) != nullptr;
  pclose(ps);
  char* end = nullptr;
  const long kilobytes = read ? std::strtol(line.data(), &end, 10) : 0;
  return read && end != line.data() ? kilobytes : -1;
}
