// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game's screens as a piped transcript shows them, for comparing whole
// outputs byte for byte. Values are spelled out as the player reads them.
#pragma once

#include <string>

namespace screens {

// The form feed stands for a cleared screen. The strings below are built from this one and from
// key, so both have to be defined above them.
inline const std::string clear = "\f";
inline const std::string key = "Jatka painamalla mitä tahansa näppäintä . . . \n";

// Starts with clear, so in a transcript each return to the menu shows a form feed first.
inline const std::string main_menu = clear +
                                     "                Tolvi!\n\n\n\n"
                                     "Mitä hauat?\n"
                                     " 1.Pelata\n"
                                     "  2.Inffoa\n"
                                     "   3.Lopettaa\n";

inline const std::string quit = key;
// No clear in front: the error follows straight on from the menu it answers. The "!" before the
// key prompt is missing from game_error, so the two are not interchangeable.
inline const std::string main_error = "Virhe!\n!" + key;

inline const std::string information = clear +
                                       "Tolvi! sai alkunsa saunan lauteilla\n"
                                       "erään pitkän kesäillan löylyissä.\n"
                                       "Tarkoituksena on saada heitettyä\n"
                                       "mahdollisimman paljon vettä\n"
                                       "kiukaalle.\n"
                                       "Tekijät: Tolvi!-tiimi, saunan lauteilta.\n"
                                       "Lisää inffoa löydät readmesta\n\n" +
                                       key;

inline const std::string intro = clear + "Istut nyt saunan lauteilla.\n\n" + key;

inline const std::string round_menu =
    "Mitä tehdään?\n"
    "1.Heitetään löylyä!\n"
    "2.Ei heitetä löylyä.\n"
    "3.Mennään uimaan.\n"
    "4.Lopetetaan.\n";

// A round's screen: the status lines and the menu.
inline std::string round(const std::string& number, const std::string& endurance, const std::string& water,
                         const std::string& score) {
  // Takes text rather than numbers so that a test can spell out values such as "-0" or "1e+308"
  // exactly. Endurance carries both of its figures in one argument, as in "8/10".
  return clear + "Kierros numero:" + number + "\n\nKestävyys:" + endurance + "\nOlet heittänyt kiukaalle " + water +
         " litraa vettä\nPisteet:" + score + "\n\n" + round_menu;
}

inline const std::string game_error = "Virhe!\n" + key;
inline const std::string swim = clear + "Pulahdit uimasille!\n" + key;
// Ends without key, since an amount is awaited here and not a key press.
inline const std::string throw_prompt = clear + "Montako litraa nakataan?\n";
inline const std::string exhausted = clear + "Liikaa löylyä\n" + key;

// Score comes before water here, the reverse of round(). All arguments are strings, so a swap
// would still compile. Rounds count from one while the screens count from zero: stopping on the
// screen numbered 0 gives "1".
inline std::string summary(const std::string& rounds, const std::string& score, const std::string& water) {
  return clear + "Pelasit " + rounds + " kierrosta\nSait " + score + " pistettä\nHeitit kiukaalle " + water +
         " litraa vettä\n" + key;
}

}  // namespace screens
