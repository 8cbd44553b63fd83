#pragma once
// The two import sessions that live between import commands, each under a
// lock of its own. The import commands own their content; set-up creates
// them empty.
#include <mutex>
#include <optional>
#include <string>

// An uploaded file: its name (the "x-file-name" header) and its bytes.
struct UploadedFile {
  std::string name;
  std::string bytes;
};

// The shared state `imp`: the file opened for a list or ERP import.
struct ImportSession {
  std::optional<UploadedFile> file;
};

// The shared state `acc`: what was read from an Access file.
struct AccessSession {
  std::optional<UploadedFile> file;
};

template <class T>
struct Guarded {
  std::mutex lock;
  T value;
};
