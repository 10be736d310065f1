// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The platform: everything the console needs from a terminal, a console API
// or a browser, and nothing more. Each back-end in this folder implements
// every function here (posix_*.cpp, windows.cpp, web.cpp; the tests have a
// memory and a faulty one); porting the game means writing one more.
//
// A back-end makes single attempts and keeps no buffers of the game's: the
// console above retries, buffers, and decides what a key wait keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/shared/attempt.h"
#include "console/shared/keys.h"
#include "console/shared/screen_shape.h"

// Whether standard input, and standard output, is the player's terminal.
bool platform_input_is_terminal();
bool platform_output_is_terminal();

// Puts the floating-point unit in the state the game's arithmetic relies
// on, whatever the system or the start-up code left: IEEE denormals (no
// flush to zero), round to nearest, and on x87 the 64-bit significand its
// native long double needs. The first thing a run does.
void platform_prepare_arithmetic();

// Takes the terminal for the game at the start of a run: its handlers for
// signals, and its own screen where the terminal has one.
void platform_start();

// Gives the terminal back as the game found it; every way out goes here.
void platform_finish();

// What a clear writes when the output is a terminal. The clear travels
// inside the output, in order with the text around it, never as a call of
// its own: the console appends these bytes to its buffer, and the back-end
// finds them again in what it is asked to write (a terminal's sequence goes
// out as it is; a teletype's form feed becomes a line end; a Windows
// console acts on the sequence with its API). So a back-end whose clear is
// not plain bytes returns a sequence it can find in a write, whole.
std::string_view platform_clear_sequence();

// One attempt to read what standard input has, up to size bytes.
io_attempt platform_read_some(char* buffer, std::size_t size);

// One attempt to write some of the bytes to standard output.
io_attempt platform_write_some(const char* bytes, std::size_t size);

// Waits until a stream that said would_block is ready.
void platform_wait_until_ready(stream which);

// Gives the terminal back, says on standard error what went wrong ("tolvi:
// write error: No space left on device"; without the reason when error is
// 0), and ends the process with status 1.
[[noreturn]] void platform_exit_with_error(std::string_view what, int error);

// Whether the player's keys come raw, one by one as typed, for the
// console's own line editor: the terminal's line editing and echo are off
// for the whole run. False when the terminal (or pipe) hands over lines.
bool platform_keys_come_raw();

// The terminal's own editing keys (stty's erase, kill, werase, eof, rprnt
// and lnext), which the line editor honours on top of its own defaults
// (readline's); '\0' for one the terminal has not got or switched off.
// Where input_can_end is false no key ends the input, readline's Ctrl-D
// included: a page's game ends only by its own quit.
struct editing_keys {
  char erase = '\0';
  char kill = '\0';
  char word_erase = '\0';
  char end_of_input = '\0';
  char reprint = '\0';
  char literal_next = '\0';
  bool input_can_end = true;
};
editing_keys platform_editing_keys();

// What the screen can do for the line editor (console/shared/screen_shape.h).
screen_shape platform_screen_shape();

// The answer being edited, for the screen's memory: once the next
// screen_bytes bytes have been written (the screen up to the answer, still
// in the console's buffer), what is written is the editor's and is not
// remembered, until answer_done, which takes the answer as it is finally
// shown, in place of the editor's bytes up to the next still_to_come. A
// redraw while the answer is edited draws the screen up to the answer,
// drops what was on its way of it, and is told by platform_screen_redrawn,
// so the editor shows it again. The counts are of bytes not yet written, so
// that nothing is flushed early for them: a back-end places each mark in
// its own stream of bytes written. Only a back-end that draws a screen
// again needs them: the POSIX terminal's memory (posix_screen.cpp), and the
// page, which wraps its screen again (web.cpp hands them to page.js);
// Windows does nothing with them.
void platform_answer_begins(std::size_t screen_bytes);
void platform_answer_done(std::string_view shown, std::size_t still_to_come);

// The console has just put a clear in its buffer: the screen begins anew
// once the next still_to_come bytes have been written. A back-end that
// remembers the screen starts again there, and never searches what it
// writes for a clear.
void platform_screen_cleared(std::size_t still_to_come);

// Draws the remembered screen again (Ctrl-L); false where the platform
// keeps no memory of it (its own terminal does).
bool platform_redraw_screen();

// True once after the screen was drawn again (Ctrl-L, fg, a change of the
// window's size).
bool platform_screen_redrawn();

// Whether a game is under way, from its first screen until the main menu
// is back: a page then asks before it is left or reloaded, so that a game
// is never thrown away by a closed tab.
void platform_game_under_way(bool under_way);

// Whether the player's character set has a byte a character (ISO-8859-1
// or -15) rather than UTF-8.
bool platform_uses_latin1();

// The most the game holds typed ahead of the line being read: one line's
// worth, as a terminal's own line discipline holds. Keys past it are
// dropped, with the bell, so that a flood of keys costs no memory.
constexpr std::size_t typed_ahead_limit = 4095;

// Puts the input terminal in its key mode (no echo, no line editing), if
// its keys do not come raw already, and appends to typed_ahead what had
// been typed before, until typed_ahead holds typed_ahead_limit bytes, so
// the reads still get it; a key cut short by the limit, and everything
// typed past it, is dropped, so that only a fresh key ends the wait.
enum class key_wait_start {
  cannot_wait,  // the terminal cannot wait for a key; nothing changed
  waiting,
  dropped_keys,  // waiting, and keys past the limit were dropped: the bell says so
};
key_wait_start platform_begin_key_wait(std::string& typed_ahead);

// One attempt to read the key press that ends the wait, with whatever
// arrived with it; a key that sends several bytes (an arrow's escape
// sequence) arrives whole.
io_attempt platform_read_key_burst(char* buffer, std::size_t size);

// Puts the input terminal back in its normal mode after a key wait.
void platform_end_key_wait();
