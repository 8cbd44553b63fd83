#pragma once
// Hands work from a background thread to the GTK main loop.
#include <functional>

void run_on_main(std::function<void()> fn);
