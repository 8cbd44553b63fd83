#pragma once
// Time as the application core sees it: the current time (the automatic
// backup's age) and a pause (the sign-in delay). Tests put their own in.
#include <chrono>
#include <functional>
#include <thread>

struct Clock {
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
  std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds d) {
    std::this_thread::sleep_for(d);
  };
};
