#pragma once
// What the helper program does: connect to the Access file, list its
// tables, and read those asked for that it has, into the answer it writes.
#include <string>
#include <string_view>
#include <vector>

#include "import/access/reader_answer.h"

// "Driver={driver};DBQ=file;ReadOnly=1;Exclusive=0;" (the driver reads the
// key "DBQ" only in capitals).
std::string access_connection_string(std::string_view file, std::string_view driver);

// Reads the tables named in `wanted` (each under that name, when the file
// lists it with ASCII case ignored) and always closes its connection.
ReaderAnswer reader_read(std::string_view file, std::string_view driver, const std::vector<std::string>& wanted);
