// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The main menu: play, read about the game, or quit.
#include "app/main_menu.h"
#include "console/console.h"
#include "game/game.h"

namespace {

void show_main_menu() {
  write_text(
      "                Tolvi!\n\n\n\n"
      "Mitä hauat?\n"
      " 1.Pelata\n"
      "  2.Inffoa\n"
      "   3.Lopettaa\n");
}

void show_information() {
  clear_screen();
  write_text("Tolvi! sai alkunsa saunan lauteilla\nerään pitkän kesäillan löylyissä.\n");
  write_text("Tarkoituksena on saada heitettyä\nmahdollisimman paljon vettä\nkiukaalle.\n");
  write_text("Tekijät: Tolvi!-tiimi, saunan lauteilta.\n");
  write_text("Lisää inffoa löydät readmesta\n\n");
  wait_for_key();
}

}  // namespace

int main_menu() {
  // One sequence of events for the whole run: a second game continues it.
  random_source random;
  for (;;) {
    clear_screen();
    show_main_menu();
    const choice_read answer = read_choice();
    if (answer.outcome == read_outcome::end_of_input) {
      return 0;
    }
    // An unreadable answer has the value 0, which is no choice.
    const int choice = answer.value;
    if (choice == 1) {
      mark_game_under_way(true);
      const played outcome = play_game(random);
      mark_game_under_way(false);
      if (outcome == played::input_closed) {
        return 0;
      }
    } else if (choice == 2) {
      show_information();
    } else if (choice == 3) {
      // The menu stays on the screen above the key prompt.
      wait_for_key();
      return 0;
    } else {
      write_text("Virhe!\n!");
      wait_for_key();
    }
  }
}
