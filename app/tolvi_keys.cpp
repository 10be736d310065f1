// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// tolvi-keys: shows what the game makes of each key this terminal sends.
#include "console/console.h"
#include "console/key_viewer.h"

int main() {
  start_console();
  show_keys();
  finish_console();
  return 0;
}
