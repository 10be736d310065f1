// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "app/main_menu.h"
#include "console/console.h"

int main(int /*argc*/, char** /*argv*/) {
  start_console();
  const int status = main_menu();
  finish_console();
  return status;
}
