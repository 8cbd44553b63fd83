// varlo-ipc: the program's set-up without a window, serving commands read
// from standard input (one JSON request a line) for tests and scripts.
#include <iostream>

#include "app/ipc/ipc_lines.h"
#include "app/startup/process_signals.h"
#include "app/startup/setup.h"

int main() {
  std::ios::sync_with_stdio(false);
  process_signals_setup();
  auto app = app_setup(setup_env_from_process(), std::cerr);
  if (!app) {
    std::cerr << app.error() << '\n';
    return kFatalStatus;
  }
  return ipc_run(**app, std::cin, std::cout);
}
