// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Windows consoles: the console API for the key wait, the clear and the
// letters ä and ö, and plain ReadFile and WriteFile when a stream is
// redirected, so that pipes see the same bytes as on Linux.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/platform/platform.h"
#include "console/shared/typed_ahead.h"
#include "console/shared/utf8.h"

namespace {

HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }

HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// What the console layer writes for a clear; a console gets it done by the
// console API instead, in its place in the stream.
constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J\x1b[3J";

void clear_console(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console, &info) == 0) {
    return;
  }
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(console, L' ', cells, home, &done);
  FillConsoleOutputAttribute(console, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(console, home);
}

// The back-end's one record.
struct windows_console {
  std::string unfinished_character;  // a UTF-8 character split by the end of one write waits for the next
  // Read by the control handler, which Windows runs on a thread of its own.
  std::atomic<DWORD> saved_mode = 0;
  std::atomic<bool> in_key_wait = false;
};
windows_console the_console;

// How many bytes at the end of text begin a UTF-8 character that is not
// complete yet.
std::size_t incomplete_tail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) != 0x80) {
      return utf8_length(byte) > back ? back : 0;
    }
  }
  return 0;
}

// Text for the console, as UTF-16, so the letters show whatever code page
// the console uses.
void write_console_text(HANDLE console, std::string_view text) {
  const std::string joined = the_console.unfinished_character + std::string(text);
  const std::size_t tail = incomplete_tail(joined);
  const std::string_view whole = std::string_view(joined).substr(0, joined.size() - tail);
  the_console.unfinished_character = joined.substr(whole.size());
  if (whole.empty()) {
    return;
  }
  const int wide_length = MultiByteToWideChar(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length > 0 ? wide_length : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()), wide.data(), wide_length);
  DWORD written = 0;
  WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void write_console(HANDLE console, std::string_view bytes) {
  for (;;) {
    const std::size_t clear = bytes.find(clear_sequence);
    write_console_text(console, bytes.substr(0, clear));
    if (clear == std::string_view::npos) {
      return;
    }
    clear_console(console);
    bytes.remove_prefix(clear + clear_sequence.size());
  }
}

void append_utf8(std::string& text, wchar_t character) {
  std::array<char, 8> bytes{};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, &character, 1, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  text.append(bytes.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

// A key press, not a release, and not a modifier pressed on its own: its
// record, or null. INPUT_RECORD is the console API's tagged union, read
// here alone, after its tag.
const KEY_EVENT_RECORD* key_press(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) {
    return nullptr;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): the tag says this member is there
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  const WORD code = key.wVirtualKeyCode;
  const bool modifier = code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU || code == VK_CAPITAL ||
                        code == VK_LWIN || code == VK_RWIN;
  return key.bKeyDown != 0 && !modifier ? &key : nullptr;
}

// The character a key press types, or 0 for a key that types none.
wchar_t typed_character(const KEY_EVENT_RECORD& key) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): both members are the same character
  return key.uChar.UnicodeChar;
}

void give_console_back() {
  if (the_console.in_key_wait.load()) {
    SetConsoleMode(input_handle(), the_console.saved_mode.load());
  }
}

// Ctrl-C, Ctrl-Break or closing the window: the console's mode belongs to
// the console, not to us, so it is put back first. Ctrl-C and Ctrl-Break
// end the game with the status Windows gives a program ended by them.
BOOL WINAPI give_back_and_end(DWORD event) {
  give_console_back();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }
  return FALSE;
}

}  // namespace

bool platform_input_is_terminal() {
  static const bool terminal = is_console(input_handle());
  return terminal;
}

bool platform_output_is_terminal() {
  static const bool terminal = is_console(output_handle());
  return terminal;
}

io_attempt platform_read_some(char* buffer, std::size_t size) {
  DWORD got = 0;
  if (ReadFile(input_handle(), buffer, static_cast<DWORD>(size), &got, nullptr) != 0) {
    return {io_status::done, got, 0};
  }
  const DWORD error = GetLastError();
  // A pipe whose writer has gone is the end of input, as on POSIX.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
    return {io_status::done, 0, 0};
  }
  return {io_status::failed, 0, static_cast<int>(error)};
}

io_attempt platform_write_some(const char* bytes, std::size_t size) {
  if (platform_output_is_terminal()) {
    write_console(output_handle(), std::string_view(bytes, size));
    return {io_status::done, size, 0};
  }
  DWORD written = 0;
  if (WriteFile(output_handle(), bytes, static_cast<DWORD>(size), &written, nullptr) == 0) {
    return {io_status::failed, 0, static_cast<int>(GetLastError())};
  }
  return {io_status::done, written, 0};
}

// Windows' standard handles are never non-blocking.
void platform_wait_until_ready(stream /*which*/) {}

void platform_start() {
  if (platform_input_is_terminal()) {
    SetConsoleCtrlHandler(give_back_and_end, TRUE);
  }
}

void platform_finish() { give_console_back(); }

std::string_view platform_clear_sequence() { return clear_sequence; }

void platform_exit_with_error(std::string_view what, int error) {
  give_console_back();
  std::array<char, 512> line{};
  const int said = std::snprintf(line.data(), line.size(), "tolvi: %.*s", static_cast<int>(what.size()), what.data());
  std::size_t length = std::min(static_cast<std::size_t>(std::max(said, 0)), line.size() / 2);
  if (error != 0) {
    // The system's own wording, without the line break it ends with.
    const DWORD wording =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(error),
                       0, line.data() + length + 2, static_cast<DWORD>(line.size() - length - 4), nullptr);
    if (wording > 0) {
      line[length] = ':';
      line[length + 1] = ' ';
      length += 2 + wording;
      while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == '.')) {
        --length;
      }
    }
  }
  line[length] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(length + 1), &written, nullptr);
  ExitProcess(1);
}

key_wait_start platform_begin_key_wait(std::string& typed_ahead) {
  HANDLE input = input_handle();
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode) == 0) {
    return key_wait_start::cannot_wait;
  }
  the_console.saved_mode = mode;
  SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  the_console.in_key_wait = true;

  INPUT_RECORD record{};
  DWORD count = 0;
  typed_ahead_bound bound{typed_ahead_limit, false};
  while (GetNumberOfConsoleInputEvents(input, &count) != 0 && count > 0 &&
         ReadConsoleInputW(input, &record, 1, &count) != 0 && count == 1) {
    const KEY_EVENT_RECORD* key = key_press(record);
    const wchar_t character = key != nullptr ? typed_character(*key) : 0;
    if (character != 0) {
      for (WORD i = 0; i < key->wRepeatCount; ++i) {
        std::string typed;
        append_utf8(typed, character);
        if (character == L'\r') {
          typed.push_back('\n');
        }
        take_typed_ahead(bound, typed_ahead, typed);
      }
    }
  }
  return bound.dropped > 0 ? key_wait_start::dropped_keys : key_wait_start::waiting;
}

// The console keeps whatever comes after the key in its own input buffer,
// for the reads; the key itself is all this takes.
io_attempt platform_read_key_burst(char* buffer, std::size_t size) {
  INPUT_RECORD record{};
  DWORD count = 0;
  while (ReadConsoleInputW(input_handle(), &record, 1, &count) != 0 && count == 1) {
    if (const KEY_EVENT_RECORD* key = key_press(record)) {
      std::string typed;
      if (typed_character(*key) != 0) {
        append_utf8(typed, typed_character(*key));
      }
      const std::size_t length = std::min(size, typed.size());
      std::copy_n(typed.data(), length, buffer);
      return {io_status::done, length, 0};
    }
  }
  return {io_status::failed, 0, static_cast<int>(GetLastError())};
}

void platform_end_key_wait() {
  SetConsoleMode(input_handle(), the_console.saved_mode.load());
  the_console.in_key_wait = false;
}

// The console edits its own lines, and shows what was typed ahead in them.
bool platform_keys_come_raw() { return false; }

// The console's own line editing serves: the game's editor is not used.
editing_keys platform_editing_keys() { return {}; }
screen_shape platform_screen_shape() { return {}; }
void platform_answer_begins(std::size_t /*screen_bytes*/) {}
void platform_answer_done(std::string_view /*shown*/, std::size_t /*still_to_come*/) {}
void platform_screen_cleared(std::size_t /*still_to_come*/) {}
bool platform_redraw_screen() { return false; }
bool platform_screen_redrawn() { return false; }

// Closing a console window ends its game by the operating system's rule.
void platform_game_under_way(bool /*under_way*/) {}

bool platform_uses_latin1() { return false; }
