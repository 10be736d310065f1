// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Plays whole sessions from arbitrary input through the same code as the
// binary, and checks what the player is shown: every status screen keeps
// the game's rules, every game starts from the start, and nothing typed
// reaches the terminal as something it acts on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/main_menu.h"
#include "console/console.h"
#include "tests/memory_platform.h"

namespace {

// What the platform was told: how many games began, and is one under way?
std::size_t games_marked = 0;
bool game_under_way = false;

[[noreturn]] void broken(const char* what) {
  (void)std::fprintf(stderr, "broken rule: %s\n", what);
  std::abort();
}

void mark_game(bool under_way) {
  if (under_way == game_under_way) {
    broken("a game marked under way twice, or ended twice");
  }
  game_under_way = under_way;
  games_marked += under_way ? 1 : 0;
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t found = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
    ++found;
  }
  return found;
}

bool whole(double value) { return std::floor(value) == value; }

// The number shown after label in screen, as "%g" wrote it.
double shown_number(std::string_view screen, std::string_view label) {
  const std::size_t at = screen.find(label);
  if (at == std::string_view::npos) {
    broken("a status screen without one of its lines");
  }
  const std::string digits(screen.substr(at + label.size(), 32));
  return std::strtod(digits.c_str(), nullptr);
}

const std::string_view intro = "Istut nyt saunan lauteilla.\n";
const std::string_view status_start = "Kierros numero:";
const std::string_view first_status =
    "Kierros numero:0\n\nKestävyys:10/10\nOlet heittänyt kiukaalle 0 litraa vettä\nPisteet:0\n\n";

// Each round's status screen, as the player reads it. "%g" rounds to six
// digits, which keeps every order the checks rely on.
void check_status(std::string_view screen) {
  const double endurance = shown_number(screen, "Kestävyys:");
  const double ceiling = shown_number(screen, "/");
  const double water = shown_number(screen, "kiukaalle ");
  if (std::isfinite(endurance) && std::isfinite(ceiling)) {
    if (!whole(endurance) || !whole(ceiling)) {
      broken("endurance or its ceiling not whole after the start of a round");
    }
    if (endurance > ceiling) {
      broken("endurance above its ceiling after the start of a round");
    }
  }
  if (water >= 0 && ceiling < 10) {
    broken("endurance ceiling below 10 with no water taken back");
  }
}

// Every screen of a session: each game begins at round 0 with the start
// values, and each round's screen keeps the rules. Each status screen is
// followed by a read that takes at least a byte or meets the end, so a
// session shows at most one more of them than its input has bytes.
void check_screens(std::string_view shown, std::size_t input_size) {
  if (count(shown, intro) != games_marked) {
    broken("a game played with the page not told it is under way");
  }
  if (count(shown, status_start) > input_size + 1) {
    broken("a session took more rounds than its input can drive");
  }
  for (std::size_t at = shown.find(intro); at != std::string_view::npos; at = shown.find(intro, at + 1)) {
    const std::size_t status = shown.find(status_start, at);
    if (status != std::string_view::npos && status < shown.find(intro, at + 1) &&
        shown.substr(status, first_status.size()) != first_status) {
      broken("a game did not start from the start values");
    }
  }
  for (std::size_t at = shown.find(status_start); at != std::string_view::npos; at = shown.find(status_start, at + 1)) {
    const std::size_t end = shown.find("Pisteet:", at);
    if (end == std::string_view::npos) {
      broken("a status screen cut short");
    }
    check_status(shown.substr(at, end - at));
  }
}

// Nothing the player types may reach the terminal as something it acts on:
// the screen is UTF-8 throughout, with no C1 control and no escape but the
// editor's own cursor moves.
void check_terminal_safe(std::string_view shown) {
  while (!shown.empty()) {
    const auto lead = static_cast<unsigned char>(shown[0]);
    std::size_t length = 1;
    if (shown[0] == '\x1b') {
      if (!shown.starts_with("\x1b[A") && !shown.starts_with("\x1b[C") && !shown.starts_with("\x1b[J")) {
        broken("an escape sequence not the editor's own on the screen");
      }
      length = 3;
    } else if (lead >= 0x80) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead < 0xC2 || lead > 0xF4 || shown.size() < length ||
          std::any_of(shown.begin() + 1, shown.begin() + static_cast<long>(length),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80; })) {
        broken("bytes of no UTF-8 character on the screen");
      }
      if (lead == 0xC2 && static_cast<unsigned char>(shown[1]) < 0xA0) {
        broken("a C1 control on the screen");
      }
    }
    shown.remove_prefix(length);
  }
}

// Reads and writes that move a few bytes at a time, so that keys and
// tokens arrive split anywhere: one to five bytes, in a run the input's
// length sets going.
std::size_t split_step = 0;

io_attempt in_pieces(std::size_t available) {
  constexpr std::size_t largest_piece = 5;
  const std::size_t piece = 1 + (split_step++ * 7) % largest_piece;
  return {io_status::done, std::min(available, piece), 0};
}

}  // namespace

// Each input is played four times: piped, whose transcript holds only the
// game's own screens, and typed at a terminal whose keys come raw, through
// the line editor, on a screen whose width the input chooses; each whole,
// and with its reads and writes in pieces. Piped, the pieces change no byte
// of the transcript.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string piped_whole;
  for (const auto& [keys_raw, split] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    std::string shown;
    memory_streams streams{std::string(reinterpret_cast<const char*>(data), size), &shown};
    streams.keys_raw = keys_raw;
    split_step = size;
    streams.decide = split ? in_pieces : nullptr;
    // Any width from one column to 500, and 0 for a width not known.
    streams.columns = size % 501;
    streams.game_under_way = mark_game;
    use_memory_platform(std::move(streams));
    games_marked = 0;
    if (main_menu() != 0) {
      broken("a session ended with a status other than 0");
    }
    flush_output();
    if (game_under_way) {
      broken("a session ended with a game still under way");
    }
    if (keys_raw) {
      check_terminal_safe(shown);
    } else if (!split) {
      check_screens(shown, size);
      piped_whole = shown;
    } else if (shown != piped_whole) {
      broken("reads and writes in pieces changed the piped transcript");
    }
  }
  return 0;
}
