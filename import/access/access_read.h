#pragma once
// Reading a shop's Access file into AccessData. The file is recognised by its
// header, then read through ODBC by the helper program under limits (a
// driver that crashes or hangs on a damaged file gives the damaged-file
// text), checked for the old shop program's tables and converted.
#include <filesystem>
#include <string>
#include <string_view>

#include "import/access/access_data.h"
#include "import/access/reader_answer.h"
#include "import/access/reader_process.h"
#include "ledger/core/error.h"

inline constexpr std::string_view kDefaultAccessDriver = "MDBTools";
// The helper program's file name, beside the program.
inline constexpr std::string_view kAccessReaderName = "varlo-access-read";

struct AccessReading {
  std::filesystem::path helper;  // the helper program
  std::string driver{kDefaultAccessDriver};
  ReaderLimits limits;
};

// `file` lies in a folder of its own; its name (not the folder's) goes into
// the connection string, so it must be plain ASCII letters, digits, "-", "_"
// and ".". The helper runs inside that folder. Every failure is an Invalid
// error whose message is the user's text.
Result<AccessData> access_read(const std::filesystem::path& file, const AccessReading& how);

// The first bytes of an Access file: "Standard Jet DB" or "Standard ACE DB"
// at byte 4.
bool access_header_ok(std::string_view head);
// A driver name goes between braces in the connection string: none of
// ";", "{", "}", "=", no control character, not empty.
bool access_driver_name_ok(std::string_view name);
// The text for a helper failure, and for a refused connection by its
// SQLSTATE and message.
std::string access_failure_text(const ReaderFailure& f);
std::string access_connect_text(std::string_view state, std::string_view message);
// The text for the helper's answer: none when it read the file's tables.
std::string access_tables_text(const ReaderTables& t);
