#pragma once
// The uploaded Access file on disk for as long as the driver reads it: in a
// fresh folder of its own (mode 0700, an ASCII name) under the database's
// folder, written only as a new file that no planted link can redirect, and
// removed with its folder afterwards.
#include <filesystem>
#include <string>
#include <string_view>

#include "ledger/core/error.h"

struct SavedUpload {
  std::filesystem::path folder;  // the private folder
  std::filesystem::path file;    // "import-access.<ext>" inside it
};

// `ext` is "accdb" or "mdb". A failure is the operating system's text.
Result<SavedUpload> access_upload_save(const std::filesystem::path& parent, std::string_view ext, std::string_view bytes);
// The file, the driver's lock files and the folder; failures are ignored.
void access_upload_remove(const SavedUpload& u);
