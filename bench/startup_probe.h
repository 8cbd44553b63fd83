#pragma once
// The start of the program on a book, timed from set-up to the first
// answered command with the day's automatic backup due: as the program does
// it (a large book's copy made beside the commands) and with the copy made
// before the first command, as a small book's is.
#include <filesystem>
#include <string>

#include "bench/samples.h"

struct StartupFigures {
  Nanos first_answer = -1;         // the copy beside the commands
  Nanos backup_done = -1;          // from the same start to the copy's end
  Nanos first_answer_inline = -1;  // the copy before the first command
  bool beside = false;             // the book counted as large
  std::string error;               // of a failed start, command or copy
};

// Starts on `book` twice, with its backups folder emptied before each start
// and after the last.
StartupFigures startup_measure(const std::filesystem::path& book);
