/*
 * Sets SIGXFSZ to be ignored for the whole process.
 */
#include "app/startup/process_signals.h"

#include <csignal>

void process_signals_setup() { std::signal(SIGXFSZ, SIG_IGN); }
