#pragma once
// What the last successful whole-business preview of this run left in the
// scratch books: the random token it wrote into them. Apply swaps in only a
// file that carries it, never one that a killed run, a failed preview or
// another program left at that path.
#include <mutex>
#include <optional>
#include <string>

struct ScratchState {
  // A leaf lock: nothing else is taken while it is held.
  std::mutex lock;
  std::optional<std::string> token;
};
