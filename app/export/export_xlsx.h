#pragma once
// Writes an export request as a one-sheet, right-to-left .xlsx workbook in
// the `Varlo` folder of the user's Downloads folder.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "app/export/export_spec.h"

// The sheet name: the title's first 31 characters (whole characters) less
// the characters a sheet name cannot hold; "تقرير" when nothing remains.
std::string export_sheet_name(const std::string& title);

// The file's base name: the title with every character a file name on the
// desktop cannot hold replaced by "-".
std::string export_file_base(const std::string& title);

// Writes the workbook into downloads/Varlo (created when missing) and answers
// its full path. The name is the base name + ".xlsx", or, when that exists,
// the base name, a space and unix_seconds (then "-2", "-3", ...), so an
// existing file is never overwritten. Errors: the system's text when the
// folder cannot be made, else "مشكلة في كتابة ملف Excel: {}".
std::expected<std::filesystem::path, std::string> export_xlsx_write(const Spec& spec,
                                                                    const std::filesystem::path& downloads,
                                                                    std::int64_t unix_seconds);
