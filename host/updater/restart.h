#pragma once
// Restarting the program: the path and arguments it was started with are
// kept at start-up, because after an update the running image is no longer
// the file at that path.
#include <string>
#include <vector>

struct ProgramImage {
  std::string path;               // the executable's file
  std::vector<std::string> args;  // argv, the first included
};

ProgramImage program_image(int argc, char** argv);

// Replaces the process with the file at image.path and the same arguments.
// Returns only when that fails, with the system's reason.
std::string process_restart(const ProgramImage& image);
