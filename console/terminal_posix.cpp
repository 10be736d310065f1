// Terminals on Linux and macOS: termios for the key wait, plain read and
// write for the streams.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/terminal.h"

namespace {

// The signals a terminal program gets while it waits for a key: the ones
// that end it, and Ctrl-Z, which suspends it. Either way the terminal must
// get its normal mode back first.
constexpr std::array wait_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP};

termios saved_mode;
termios key_mode;
bool in_key_mode = false;  // between a wait's switch of mode and its switch back

extern "C" void restore_mode_and_die(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  // SA_RESETHAND has put the default action back: once this handler
  // returns, the raised signal ends the process as it would have.
  (void)raise(signal_number);
}

extern "C" void suspend_in_normal_mode(int /*signal_number*/) {
  const int saved_errno = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspend_signal;
  sigemptyset(&suspend_signal);
  sigaddset(&suspend_signal, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend_signal, nullptr);
  (void)raise(SIGTSTP);  // stopped here until the shell continues us
  sigaction(SIGTSTP, &ours, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
  errno = saved_errno;
}

struct wait_handlers {
  std::array<struct sigaction, wait_signals.size()> previous;
};

void install_wait_handlers(wait_handlers& handlers) {
  for (std::size_t i = 0; i < wait_signals.size(); ++i) {
    struct sigaction action {};
    const bool suspends = wait_signals[i] == SIGTSTP;
    action.sa_handler = suspends ? suspend_in_normal_mode : restore_mode_and_die;
    action.sa_flags = suspends ? SA_RESTART : SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(wait_signals[i], nullptr, &handlers.previous[i]);
    // A signal the program was started to ignore stays ignored.
    if (handlers.previous[i].sa_handler != SIG_IGN) {
      sigaction(wait_signals[i], &action, nullptr);
    }
  }
}

void restore_wait_handlers(const wait_handlers& handlers) {
  for (std::size_t i = 0; i < wait_signals.size(); ++i) {
    sigaction(wait_signals[i], &handlers.previous[i], nullptr);
  }
}

bool input_ready(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, timeout_ms) > 0;
}

// One read, retried when a signal interrupts it, and waited for when the
// stream was left non-blocking by whoever started us.
ssize_t read_once(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      return got;
    }
    if (errno != EINTR) {
      wait_until_ready(stream::input);
    }
  }
}

io_attempt attempt(ssize_t result) {
  if (result >= 0) {
    return {io_status::done, static_cast<std::size_t>(result), 0};
  }
  if (errno == EINTR) {
    return {io_status::interrupted, 0, 0};
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    return {io_status::would_block, 0, 0};
  }
  return {io_status::failed, 0, errno};
}

// An arrow or a function key sends an escape sequence; its bytes arrive
// together, so what follows the first byte within a moment is the same key.
constexpr int same_key_ms = 30;

}  // namespace

bool input_is_terminal() {
  static const bool terminal = isatty(STDIN_FILENO) == 1;
  return terminal;
}

bool output_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

io_attempt read_some(char* buffer, std::size_t size) { return attempt(read(STDIN_FILENO, buffer, size)); }

io_attempt write_some(const char* bytes, std::size_t size) { return attempt(write(STDOUT_FILENO, bytes, size)); }

void wait_until_ready(stream which) {
  pollfd ready{which == stream::input ? STDIN_FILENO : STDOUT_FILENO,
               static_cast<short>(which == stream::input ? POLLIN : POLLOUT), 0};
  // An error or a hang-up shows at the next attempt.
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

void exit_with_error(std::string_view what, int error) {
  if (in_key_mode) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  }
  // Built without allocating: this is also how running out of memory ends.
  std::array<char, 256> line{};
  const int length = std::snprintf(line.data(), line.size(), "tolvi: %.*s%s%s\n", static_cast<int>(what.size()),
                                   what.data(), error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  // Nothing more can be done if even this cannot be written.
  const ssize_t said = write(STDERR_FILENO, line.data(), std::min(line.size() - 1, static_cast<std::size_t>(length)));
  (void)said;
  _exit(1);
}

void wait_for_fresh_key(std::string& typed_ahead, void (*show_prompt)()) {
  if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) {
    show_prompt();
    return;
  }
  key_mode = saved_mode;
  key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  key_mode.c_cc[VMIN] = 1;
  key_mode.c_cc[VTIME] = 0;

  wait_handlers handlers{};
  install_wait_handlers(handlers);
  tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
  in_key_mode = true;

  // Whatever was typed before the prompt (the rest of a line, a line typed
  // ahead) belongs to the next read, not to this wait.
  std::array<char, 256> bytes{};
  while (input_ready(0)) {
    const ssize_t got = read_once(bytes.data(), bytes.size());
    if (got <= 0) {
      break;
    }
    typed_ahead.append(bytes.data(), static_cast<std::size_t>(got));
  }
  show_prompt();

  const ssize_t got = read_once(bytes.data(), bytes.size());
  if (got > 0) {
    const auto count = static_cast<std::size_t>(got);
    if (bytes[0] == '\x1b') {
      while (input_ready(same_key_ms) && read_once(bytes.data(), bytes.size()) > 0) {
      }
    } else {
      // Keys typed quickly after the one that ends the wait are answers.
      const std::size_t key = std::min(count, utf8_length(static_cast<unsigned char>(bytes[0])));
      typed_ahead.append(bytes.data() + key, count - key);
    }
  }

  tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  in_key_mode = false;
  restore_wait_handlers(handlers);
}
