#pragma once
// What the fuzz target of varlo-ipc's line protocol does with one input,
// shared with the test that replays the committed inputs (fuzz_seeds/): the
// input is one request line, served on a fresh copy of the fuzz book.
#include <string>
#include <string_view>

#include "app/dispatch/fuzz_book.h"
#include "app/ipc/ipc_lines.h"

namespace fuzz_lines {

// False when the answer is not one JSON object with "ok" or "err", or the
// program no longer answers after it.
inline bool line(std::string_view data) {
  if (data.find('\n') != std::string_view::npos) return true;  // one line only, as the runner reads them
  if (json_depth_within(data)) {
    // An upload reads the file the line names, and a command the fuzz book
    // passes over would leave a file or reach the desktop.
    Json j = Json::parse(data.begin(), data.end(), nullptr, false);
    if (j.is_object() && j.contains("file")) return true;
    if (j.is_object() && j.contains("cmd") && j["cmd"].is_string() &&
        fuzz_book::passed_over(j["cmd"].get<std::string>()))
      return true;
  }
  auto app = fuzz_book::book().fresh();
  const std::string answer = ipc_line(*app, data);
  Json a = Json::parse(answer, nullptr, false);
  if (!a.is_object() || a.size() != 1 || !(a.contains("ok") || (a.contains("err") && a["err"].is_string())))
    return false;
  return fuzz_book::answers_on(*app);
}

}  // namespace fuzz_lines
