#include "app/app.h"
#include "console/console.h"

int main(int /*argc*/, char** /*argv*/) {
  const int status = main_menu();
  flush_output();
  return status;
}
