#pragma once
// The two import sessions that live between import commands, each under a
// lock of its own. The import commands own their content; set-up creates
// them empty.
#include <mutex>
#include <optional>
#include <string>

#include "import/access/access_data.h"
#include "import/import_source.h"

// An uploaded file: its name (the "x-file-name" header) and its bytes.
struct UploadedFile {
  std::string name;
  std::string bytes;
};

// The shared state `imp`: what was read of the last spreadsheet or CSV
// upload (the opened workbook with its bytes, or the CSV file's rows), for
// the list and ERP imports. Replaced by the next upload, emptied by
// import_close and by a whole-business apply.
struct ImportSession {
  std::optional<ImportSource> source;
};

// The shared state `acc`: what was read from an Access file (the file itself
// is gone once read).
struct AccessSession {
  std::optional<AccessData> data;
};

template <class T>
struct Guarded {
  std::mutex lock;
  T value;
};
