#include "app/app.h"
#include "console/console.h"
#include "game/game.h"

int main(int /*argc*/, char** /*argv*/) {
  prepare_arithmetic();
  const int status = main_menu();
  flush_output();
  return status;
}
