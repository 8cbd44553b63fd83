// The program: builds its configuration, then runs the window until it closes.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "app/startup/process_signals.h"
#include "app/startup/setup.h"
#include "host/updater/restart.h"
#include "host/webhost/app_config.h"
#include "host/window/app_bridge.h"
#include "host/window/window.h"

namespace {

struct ConfigJob {
  AppConfig cfg;
  bool ok = false;
};

void* build_config(void* p) {
  auto* job = static_cast<ConfigJob*>(p);
  try {
    job->cfg = app_config();
    job->ok = true;
  } catch (const std::exception&) {
    job->ok = false;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  process_signals_setup();
  ProgramImage image = program_image(argc, argv);

  // The configuration is built on a thread with a large stack, as the
  // generated record can be deep; the main thread waits for it at once.
  ConfigJob job;
  pthread_attr_t attr;
  pthread_t tid;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u << 20);
  if (pthread_create(&tid, &attr, build_config, &job) != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::abort();
  }
  pthread_attr_destroy(&attr);
  pthread_join(tid, nullptr);
  if (!job.ok) {
    std::fputs("the generated configuration failed during creation\n", stderr);
    return 101;
  }

  WindowOptions opts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0 && job.cfg.test_hooks) opts.automation = true;
  }
  if (opts.automation) {
    if (const char* p = std::getenv("VARLO_PRINT_TO"); p && *p) opts.print_to = p;
  }

  auto app = app_setup(setup_env_from_process(), std::cerr);
  if (!app) {
    std::cerr << "running the application failed: " << app.error() << '\n';
    return kFatalStatus;
  }
  return window_run(job.cfg, app_bridge(**app), image, opts);
}
