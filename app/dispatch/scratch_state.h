#pragma once
// What the last successful whole-business preview of this run left in the
// scratch books: the random token it wrote into them, and which import made
// them. Apply swaps in only a file that carries it, never one that a killed
// run, a failed preview or another program left at that path, and only for
// the import that made it: the imports share the one path.
#include <mutex>
#include <optional>
#include <string>

struct ScratchState {
  // A leaf lock: nothing else is taken while it is held.
  std::mutex lock;
  std::optional<std::string> token;
  std::string source;  // the import that made them: "erp", "access"
};
