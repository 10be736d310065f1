// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The real binary when its surroundings fail: streams that cannot be read
// or written, streams left non-blocking, and little memory. A failure is
// said on standard error with status 1; a slow stream loses nothing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/case_names.h"
#include "tests/exec_arguments.h"
#include "tests/sanitizers.h"
#include "tests/screens.h"
#include "tests/session_runner.h"

namespace {

enum class input_kind { script, closed, directory, listening_socket, non_blocking_late_writer };
enum class output_kind {
  collected,
  full_device,
  closed,
  broken_pipe_ignored,
  non_blocking_late_reader,
  past_the_file_size_limit,
};

// The browser build under Node.js: Node ignores SIGPIPE and SIGXFSZ itself,
// as the cases here do for the native game, and opens a closed standard
// stream as /dev/null before the game runs.
bool under_node() {
  const std::vector<std::string> command = command_under_test();
  return command[0].ends_with("node") || command[0].ends_with("nodejs");
}

struct fault_case {
  const char* name;
  input_kind input;
  output_kind output;
  std::string script;
  int status;               // the exit status expected
  std::string error_line;   // all that standard error should hold
  bool whole_transcript;    // the output must equal a normal run's
  rlim_t memory_limit = 0;  // address space, in bytes, if limited
};

// What a case gives where a closed stream is /dev/null: a quiet end.
fault_case as_played_under_node(fault_case c) {
  if (under_node() && (c.input == input_kind::closed || c.output == output_kind::closed)) {
    c.status = 0;
    c.error_line = "";
  }
  return c;
}

void PrintTo(const fault_case& c, std::ostream* out) { *out << c.name; }

struct fault_result {
  std::string output;
  std::string errors;
  int status = -1;  // the exit status, or -1 when ended by a signal
};

constexpr int late_ms = 300;

void pause_ms(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

void set_non_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The game's standard input and output set up as the case says, in the
// child, before the game starts.
fault_result run_case(const fault_case& c) {
  std::array<int, 2> in{-1, -1};
  std::array<int, 2> out{-1, -1};
  if (pipe(in.data()) != 0 || pipe(out.data()) != 0) {
    std::abort();
  }
  if (c.input == input_kind::non_blocking_late_writer) {
    set_non_blocking(in[0]);
  }
  if (c.output == output_kind::non_blocking_late_reader) {
    set_non_blocking(out[1]);
  }
  if (c.output == output_kind::broken_pipe_ignored) {
    close(out[0]);
    out[0] = -1;
  }
  std::string error_path = "/tmp/tolvi-errors-XXXXXX";
  const int errors = mkstemp(error_path.data());
  unlink(error_path.c_str());

  const pid_t game = fork();
  if (game == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[1]);
    if (out[0] >= 0) {
      close(out[0]);
    }
    if (c.input == input_kind::closed) {
      close(STDIN_FILENO);
    } else if (c.input == input_kind::directory) {
      const int directory = open("/", O_RDONLY | O_DIRECTORY);
      dup2(directory, STDIN_FILENO);
      close(directory);
    } else if (c.input == input_kind::listening_socket) {
      // A socket that waits for connections, with nothing to read: as a
      // service manager's socket handed over by mistake.
      const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = "/tmp/tolvi-socket-" + std::to_string(getpid());
      std::copy_n(path.c_str(), path.size() + 1, std::begin(address.sun_path));
      if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
          listen(listening, 1) != 0) {
        _exit(127);
      }
      unlink(path.c_str());
      dup2(listening, STDIN_FILENO);
      close(listening);
    }
    if (c.output == output_kind::full_device) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, STDOUT_FILENO);
      close(full);
    } else if (c.output == output_kind::closed) {
      close(STDOUT_FILENO);
    } else if (c.output == output_kind::broken_pipe_ignored) {
      if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        _exit(127);
      }
    } else if (c.output == output_kind::past_the_file_size_limit) {
      std::string limited = "/tmp/tolvi-limited-XXXXXX";
      const int file = mkstemp(limited.data());
      unlink(limited.c_str());
      dup2(file, STDOUT_FILENO);
      close(file);
      const rlimit small{4096, 4096};
      if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &small) != 0) {
        _exit(127);
      }
    }
    if (c.memory_limit != 0) {
      const rlimit limit{c.memory_limit, c.memory_limit};
      setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<std::string> command = command_under_test();
    const std::vector<char*> argv = exec_arguments(command);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  const pid_t writer = fork();
  if (writer == 0) {
    if (out[0] >= 0) {
      close(out[0]);
    }
    if (c.input == input_kind::non_blocking_late_writer) {
      // Late, and in pieces: the game finds nothing to read many times.
      pause_ms(late_ms);
      for (std::size_t at = 0; at < c.script.size(); at += 3) {
        write_all(in[1], std::string_view(c.script).substr(at, 3));
        pause_ms(1);
      }
    } else {
      write_all(in[1], c.script);
    }
    _exit(0);
  }
  close(in[1]);

  fault_result result;
  if (out[0] >= 0) {
    if (c.output == output_kind::non_blocking_late_reader) {
      pause_ms(late_ms);
    }
    std::array<char, 65536> buffer{};
    for (ssize_t got = 0; (got = read(out[0], buffer.data(), buffer.size())) > 0;) {
      result.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
  }
  int status = 0;
  waitpid(game, &status, 0);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::array<char, 4096> buffer{};
  const ssize_t got = pread(errors, buffer.data(), buffer.size(), 0);
  result.errors.assign(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  close(errors);
  return result;
}

// A long session, so that its output fills a pipe many times over.
std::string long_script() {
  std::string script = "1\n";
  for (int i = 0; i < 20000; ++i) {
    script += "1\n0.4\n2\n3\n";
  }
  return script + "4\n3\n";
}

const std::string huge_amount = "1\n1\n0." + std::string(std::size_t{100} << 20, '7') + "\n4\n3\n";

std::vector<fault_case> fault_cases() {
  std::vector<fault_case> cases = {
      {"output_on_a_full_device", input_kind::script, output_kind::full_device, "2\n3\n", 1,
       "tolvi: write error: No space left on device\n", false},
      {"output_closed", input_kind::script, output_kind::closed, "3\n", 1, "tolvi: write error: Bad file descriptor\n",
       false},
      {"broken_pipe_with_sigpipe_ignored", input_kind::script, output_kind::broken_pipe_ignored, "3\n", 1,
       "tolvi: write error: Broken pipe\n", false},
      {"input_closed", input_kind::closed, output_kind::collected, "", 1, "tolvi: read error: Bad file descriptor\n",
       false},
      {"a_directory_as_input", input_kind::directory, output_kind::collected, "", 1,
       "tolvi: read error: Is a directory\n", false},
      {"a_listening_socket_as_input", input_kind::listening_socket, output_kind::collected, "", 1,
       "tolvi: read error: Invalid argument\n", false},
      {"non_blocking_input_with_a_late_writer", input_kind::non_blocking_late_writer, output_kind::collected,
       "1\n1\n0.4\n2\n3\n1\n6\n4\n2\n3\n", 0, "", true},
      {"non_blocking_output_with_a_late_reader", input_kind::script, output_kind::non_blocking_late_reader,
       long_script(), 0, "", true},
      // With SIGXFSZ ignored, as Node.js ignores it.
      {"output_past_the_file_size_limit", input_kind::script, output_kind::past_the_file_size_limit, long_script(), 1,
       "tolvi: write error: File too large\n", false},
  };
#ifndef TOLVI_UNDER_ADDRESS_SANITIZER
  // The sanitizer's shadow memory needs more address space than this, and
  // Node.js far more.
  if (!under_node()) {
    cases.push_back({"a_huge_amount_in_little_memory", input_kind::script, output_kind::collected, huge_amount, 0, "",
                     true, rlim_t{60} << 20});
  }
#endif
  return cases;
}

class fault : public testing::TestWithParam<fault_case> {};

TEST_P(fault, is_reported_or_loses_nothing) {
  const fault_case c = as_played_under_node(GetParam());
  const fault_result result = run_case(c);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors, c.error_line);
  if (c.whole_transcript) {
    const session_result normal = run_session(c.script);
    EXPECT_EQ(result.output.size(), normal.output.size());
    if (c.output == output_kind::non_blocking_late_reader) {
      EXPECT_GT(normal.output.size(), std::size_t{1} << 20) << "should fill the pipe many times";
    }
    EXPECT_TRUE(result.output == normal.output);
  }
}

INSTANTIATE_TEST_SUITE_P(, fault, testing::ValuesIn(fault_cases()), name_of_row{});

TEST(read_error, comes_after_the_menu_is_shown) {
  if (under_node()) {
    GTEST_SKIP() << "Node.js reads a closed standard input as /dev/null";
  }
  const fault_result result = run_case({"input_closed", input_kind::closed, output_kind::collected, "", 1, "", false});
  EXPECT_EQ(result.output, screens::main_menu);
}

}  // namespace
