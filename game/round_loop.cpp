// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// One game from the intro to the summary: the loop of rounds with its status
// screen and menu.
#include "console/console.h"
#include "game/game.h"

namespace {

// Each text between two numbers is written whole: the screen most written
// costs the fewest writes into the buffer.
void show_status(const game_state& game) {
  write_text("Kierros numero:");
  write_number(game.round);
  write_text(
      "\n\n"
      "Kestävyys:");
  write_number(game.endurance);
  write_text("/");
  write_number(game.max_endurance);
  write_text(
      "\n"
      "Olet heittänyt kiukaalle ");
  write_number(game.water_thrown);
  write_text(
      " litraa vettä\n"
      "Pisteet:");
  write_number(game.score);
  write_text("\n\n");
}

void show_round_menu() {
  write_text(
      "Mitä tehdään?\n"
      "1.Heitetään löylyä!\n"
      "2.Ei heitetä löylyä.\n"
      "3.Mennään uimaan.\n"
      "4.Lopetetaan.\n");
}

void show_summary(const game_state& game) {
  clear_screen();
  write_text("Pelasit ");
  write_number(game.round);
  write_text(" kierrosta\n");
  write_text("Sait ");
  write_number(game.score);
  write_text(" pistettä\n");
  write_text("Heitit kiukaalle ");
  write_number(game.water_thrown);
  write_text(" litraa vettä\n");
  wait_for_key();
}

void swim(game_state& game) {
  clear_screen();
  write_text("Pulahdit uimasille!\n");
  game.swims += 1;
  game.endurance = game.max_endurance;
  recompute_score(game);
  wait_for_key();
}

}  // namespace

played play_game(random_source& random) {
  game_state game;
  reset_game(game);
  clear_screen();
  write_text("Istut nyt saunan lauteilla.\n\n");
  wait_for_key();

  for (;;) {
    clear_screen();
    if (!begin_round(game)) {
      write_text("Liikaa löylyä\n");
      wait_for_key();
      break;
    }
    show_status(game);
    show_round_menu();
    // Counted before the answer, so every answer costs its round, the
    // unrecognised ones and the final stop included.
    game.round += 1;

    const choice_read answer = read_choice();
    if (answer.outcome == read_outcome::end_of_input) {
      return played::input_closed;
    }
    // An unreadable answer has the value 0, which is no choice.
    const int choice = answer.value;
    if (choice == 1) {
      if (resolve_throw(game, random) == played::input_closed) {
        return played::input_closed;
      }
    } else if (choice == 2) {
      game.passes += 1;
      recompute_score(game);
    } else if (choice == 3) {
      swim(game);
    } else if (choice == 4) {
      break;
    } else {
      write_text("Virhe!\n");
      wait_for_key();
    }
  }
  show_summary(game);
  return played::through;
}
