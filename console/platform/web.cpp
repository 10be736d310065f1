// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The browser and Node.js. The streams are the page's terminal or Node's
// standard streams, reached through the host object that the embedding
// script hands the module as Module.tolviHost; a read or a key wait waits
// for the player without blocking the page (Asyncify).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/platform/platform.h"
#include "console/platform/web_keys.h"
#include "console/shared/typed_ahead.h"
#include "console/shared/unicode_width.h"

namespace {

// A failure of the host's own streams: the host knows the reason, in the
// words of the system's strerror.
constexpr int host_error = -1;
// A read the page ended because it drew the screen again.
constexpr int host_redrew = -2;

// The back-end's one record.
struct web_page {
  std::uint64_t bytes_written = 0;  // all written so far, where the answers' marks are placed
};
web_page the_page;

}  // namespace

// NOLINTBEGIN: the host's side is JavaScript, which clang-format would
// take for C++.
// clang-format off
EM_JS(int, host_input_is_terminal, (), { return Module.tolviHost.inputIsTerminal() ? 1 : 0; });

EM_JS(int, host_output_is_terminal, (), { return Module.tolviHost.outputIsTerminal() ? 1 : 0; });

// What the player or the pipe has, up to size bytes; 0 at the end of
// input, -1 when the stream failed, -2 when the page drew its screen again
// while the answer was edited (the editor then shows the answer again).
EM_ASYNC_JS(int, host_read, (char* buffer, int size), {
  const bytes = await Module.tolviHost.read(size);
  if (!bytes) return -1;
  if (bytes.interrupted) return -2;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// Writes all of it; -1 when the output is gone.
EM_ASYNC_JS(int, host_write, (const char* bytes, int size),
            { return await Module.tolviHost.write(HEAPU8.slice(bytes, bytes + size)); });

// Takes what was typed and not yet read, up to size bytes.
EM_JS(int, host_take_typed, (char* buffer, int size), {
  const bytes = Module.tolviHost.takeTyped(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// The next key press, with whatever came with it at once.
EM_ASYNC_JS(int, host_wait_for_key, (char* buffer, int size), {
  const bytes = await Module.tolviHost.waitForKey(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// Where the line editor's answer begins or ends, as a count of bytes
// written, and at its end the answer as finally shown: the page wraps the
// game's lines at spaces, not the editor's, and draws them again at
// another width.
EM_JS(void, host_answer_mark, (double at, int begins, const char* shown, int size), {
  if (Module.tolviHost.answerMark) Module.tolviHost.answerMark(at, begins !== 0, HEAPU8.slice(shown, shown + size));
});

// Whether the page drew its screen again since it was last asked.
EM_JS(int, host_screen_redrawn, (), {
  return Module.tolviHost.screenRedrawn && Module.tolviHost.screenRedrawn() ? 1 : 0;
});

// A game begins or ends, for the page's question before it is left.
EM_JS(void, host_game_under_way, (int under_way), {
  if (Module.tolviHost.gameUnderWay) Module.tolviHost.gameUnderWay(under_way !== 0);
});

// The terminal's width in columns, 0 where the host has no terminal.
EM_JS(int, host_columns, (), { return Module.tolviHost.columns ? Module.tolviHost.columns() : 0; });
// Ends the run with status 1, saying what failed and, when the host's
// stream failed, the host's reason after it; does not come back.
EM_ASYNC_JS(void, host_fail, (const char* message, int with_reason), {
  const reason = with_reason && Module.tolviHost.lastError ? ": " + Module.tolviHost.lastError : "";
  await Module.tolviHost.fail(UTF8ToString(message) + reason);
});
// clang-format on
// NOLINTEND

bool platform_input_is_terminal() {
  static const bool terminal = host_input_is_terminal() != 0;
  return terminal;
}

bool platform_output_is_terminal() {
  static const bool terminal = host_output_is_terminal() != 0;
  return terminal;
}

// The page's terminal is the game's alone; there is nothing to give back.
void platform_start() {}

void platform_finish() {}

std::string_view platform_clear_sequence() { return "\x1b[H\x1b[2J"; }

io_attempt platform_read_some(char* buffer, std::size_t size) {
  const int got = host_read(buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
  if (got == host_redrew) {
    return {io_status::interrupted, 0, 0};
  }
  if (got < 0) {
    return {io_status::failed, 0, host_error};
  }
  return {io_status::done, static_cast<std::size_t>(got), 0};
}

io_attempt platform_write_some(const char* bytes, std::size_t size) {
  if (host_write(bytes, static_cast<int>(size)) < 0) {
    return {io_status::failed, 0, host_error};
  }
  the_page.bytes_written += size;
  return {io_status::done, size, 0};
}

void platform_wait_until_ready(stream /*which*/) {}

void platform_exit_with_error(std::string_view what, int error) {
  std::array<char, 256> line{};
  const bool own_reason = error != 0 && error != host_error;
  (void)std::snprintf(line.data(), line.size(), "tolvi: %.*s%s%s", static_cast<int>(what.size()), what.data(),
                      own_reason ? ": " : "", own_reason ? std::strerror(error) : "");
  host_fail(line.data(), error == host_error ? 1 : 0);
  std::abort();
}

key_wait_start platform_begin_key_wait(std::string& typed_ahead) {
  typed_ahead_bound bound{typed_ahead_limit, false};
  std::array<char, 256> bytes{};
  for (int got = 0; (got = host_take_typed(bytes.data(), static_cast<int>(bytes.size()))) > 0;) {
    take_typed_ahead(bound, typed_ahead, std::string_view(bytes.data(), static_cast<std::size_t>(got)));
  }
  return bound.dropped > 0 ? key_wait_start::dropped_keys : key_wait_start::waiting;
}

io_attempt platform_read_key_burst(char* buffer, std::size_t size) {
  const int got = host_wait_for_key(buffer, static_cast<int>(size));
  return {io_status::done, static_cast<std::size_t>(std::max(got, 0)), 0};
}

// The page's terminal has no modes of its own to go back to.
void platform_end_key_wait() {}

// The page hands over its keys as typed, for the line editor.
bool platform_keys_come_raw() { return platform_input_is_terminal() && platform_output_is_terminal(); }

editing_keys platform_editing_keys() { return page_editing_keys(); }

// xterm.js speaks as xterm does.
// The columns are xterm.js's own, Unicode 6's, where they differ from
// today's Unicode (emoji are one column there).
screen_shape platform_screen_shape() {
  return {static_cast<std::size_t>(std::max(host_columns(), 0)), "\x1b[A", "\x1b[C", "\x1b[J", unicode_6_width};
}

// xterm.js keeps its own screen, and the page remembers it only to wrap it
// again when the terminal's width changes: the answers are left unwrapped.
void platform_answer_begins(std::size_t screen_bytes) {
  host_answer_mark(static_cast<double>(the_page.bytes_written + screen_bytes), 1, nullptr, 0);
}
void platform_answer_done(std::string_view shown, std::size_t still_to_come) {
  host_answer_mark(static_cast<double>(the_page.bytes_written + still_to_come), 0, shown.data(),
                   static_cast<int>(shown.size()));
}
// page.js finds the clears in what it is written: its memory is text.
void platform_screen_cleared(std::size_t /*still_to_come*/) {}
bool platform_redraw_screen() { return false; }
bool platform_screen_redrawn() { return host_screen_redrawn() != 0; }

bool platform_uses_latin1() { return false; }

void platform_game_under_way(bool under_way) { host_game_under_way(under_way ? 1 : 0); }
