// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Throwing water on the stove, and the mishaps that can come with it.
#include <array>
#include <string_view>

#include "console/console.h"
#include "game/extended.h"
#include "game/game.h"

namespace {

struct throw_event {
  int roll = 0;  // the event roll that brings it
  std::string_view text;
  double added_litres = 0;
  double penalty_hundreds = 0;
  double penalty_fifties = 0;
  bool restores_endurance = false;  // a mishap's bother lets the player catch breath
  bool half_miss = false;           // only half of the water reaches the stove
};

// The events of rolls 1 to 11, in order; every other roll of 0 to 49 has
// none.
constexpr std::array<throw_event, 11> events = {{
    {.roll = 1, .text = "Kaadoit vesiastian ja kiukaalle lentaa vetta 2 litraa lisää!\n\n", .added_litres = 2},
    {.roll = 2,
     .text = "Löylykauha katkeaa.\n"
             "On ostettava uusi.\n"
             "-100\n\n",
     .penalty_hundreds = 1,
     .restores_endurance = true},
    {.roll = 3,
     .text = "Saunatonttu pölli löylykauhan.\n"
             "On ostettava uusi.\n"
             "-100\n\n",
     .penalty_hundreds = 1,
     .restores_endurance = true},
    {.roll = 4,
     .text = "Saunan takaa kuuluu meteliä.\n"
             "Menet katsomaan ja siellä teurastetaan jotakuta.\n"
             "Tilanteen selvittelemisessä kestaa niin\n"
             "kauan, että menetät tuplasti pisteitä.\n"
             "-200\n\n",
     .penalty_hundreds = 2,
     .restores_endurance = true},
    {.roll = 5, .text = "Kiukaaseen on lisättävä puita.-100\n\n", .penalty_hundreds = 1, .restores_endurance = true},
    {.roll = 6,
     .text = "Sinulta pääsee pieru ja joudut avaamaan ikkunan\n"
             "saadaksesi raitista ilmaa.-50\n\n",
     .penalty_fifties = 1,
     .restores_endurance = true},
    {.roll = 7,
     .text = "Pallisi jää lauteitten väliin.\n"
             "-250\n\n",
     .penalty_hundreds = 2,
     .penalty_fifties = 1,
     .restores_endurance = true},
    {.roll = 8,
     .text = "Naapurin nulikat yrittaa puhaltaa veneesi.\n"
             "Käyt laittamassa heidät ojennukseen.\n"
             "-100\n\n",
     .penalty_hundreds = 1,
     .restores_endurance = true},
    {.roll = 9,
     .text = "Kätesi lipsahtaa kun heität vettä.\n"
             "Puolet vedestä lentää ohi.\n\n",
     .half_miss = true},
    {.roll = 10,
     .text = "Löylykauhassa on reikä.\n"
             "Puolet vedestä valuu lattialla ja joudut\n"
             "ostamaan uuden löylykauhan.\n"
             "-100\n\n",
     .penalty_hundreds = 1,
     .restores_endurance = true,
     .half_miss = true},
    {.roll = 11,
     .text = "No voi perkele!\n"
             "Sauna otti ja sammui koska puolet vedestä\n"
             "lensi vahingossa saunanpesään.\n"
             "-500\n\n",
     .penalty_hundreds = 5,
     .restores_endurance = true,
     .half_miss = true},
}};

constexpr bool in_roll_order() {
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].roll != static_cast<int>(i) + 1) {
      return false;
    }
  }
  return true;
}
static_assert(in_roll_order(), "the event of roll n is row n - 1");

const throw_event* event_for(int event_roll) {
  if (event_roll < 1 || event_roll > static_cast<int>(events.size())) {
    return nullptr;
  }
  return &events[static_cast<std::size_t>(event_roll - 1)];
}

constexpr double most_litres_credited = 10;

}  // namespace

played resolve_throw(game_state& game, random_source& random) {
  clear_screen();
  write_text("Montako litraa nakataan?\n");
  const amount_read amount = read_amount();
  if (amount.outcome == read_outcome::end_of_input) {
    return played::input_closed;
  }
  // An unreadable amount is a throw of 0 litres, with both draws as usual.
  const double litres = amount.value;
  const int event_roll = next_random(random) % 50;
  if (const throw_event* event = event_for(event_roll)) {
    clear_screen();
    write_text(event->text);
    wait_for_key();
  }
  const int extra_cost = next_random(random) % 4;
  apply_throw(game, litres, event_roll, extra_cost);
  return played::through;
}

void apply_throw(game_state& game, double litres, int event_roll, int extra_cost) {
  bool half_miss = false;
  if (const throw_event* event = event_for(event_roll)) {
    if (event->added_litres != 0) {
      litres = store(ext(litres) + ext(event->added_litres));
    }
    game.penalty_hundreds += event->penalty_hundreds;
    game.penalty_fifties += event->penalty_fifties;
    if (event->restores_endurance) {
      game.endurance = game.max_endurance;
    }
    half_miss = event->half_miss;
  }
  // The cost is for all the water thrown, even what the cap will not credit.
  game.endurance = store(ext(game.endurance) - (ext(litres) * 5 + extra_cost));
  if (litres > most_litres_credited) {
    litres = most_litres_credited;
  }
  game.water_thrown = store(ext(game.water_thrown) + (half_miss ? ext(litres) / 2 : ext(litres)));
  // Small throws are judged on what was thrown, not on what was credited.
  if (litres < 1) {
    game.throws_under_one += 1;
    if (litres < 0.5) {
      game.throws_under_half += 1;
    }
  }
  recompute_score(game);
  game.max_endurance = store(ext(game.water_thrown) / 5 + 10);
}
