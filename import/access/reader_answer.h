#pragma once
// The answer of the helper program that reads an Access file (a process of
// its own, so that a driver that crashes or hangs on a damaged file cannot
// take the program with it): one JSON object on its standard output, either
//   {"tables":[NAME...],"system":[NAME...],"read":[{"name":N,"columns":[C...],"rows":[[TEXT|null...]...]}...]}
// with every table the file lists, its system tables, and those of its
// tables it read, or
//   {"failure":{"stage":S,"table":T,"state":SQLSTATE,"message":M}}
// when ODBC failed or the file proved cut short. The program reads the answer as outside input: anything
// but exactly this shape is refused.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "import/access/access_tables.h"

struct ReaderTables {
  std::vector<std::string> tables;  // every table the file lists
  std::vector<std::string> system;  // the driver's own tables, which even an empty file has
  std::vector<NamedTable> read;     // those read, under the name asked for
  bool operator==(const ReaderTables&) const = default;
};

struct ReaderFailure {
  // Alloc: no ODBC handles; Connect: the driver refused the file; Tables:
  // the table list failed; Read: reading `table` failed; Damaged: the file
  // is cut short, or `table` gave other rows than its definition counts.
  enum class Stage { Alloc, Connect, Tables, Read, Damaged };
  Stage stage = Stage::Connect;
  std::string table;
  std::string state;    // the SQLSTATE, may be empty
  std::string message;  // the driver's first diagnostic
  bool operator==(const ReaderFailure&) const = default;
};

using ReaderAnswer = std::variant<ReaderTables, ReaderFailure>;

// Invalid UTF-8 in a text is written as U+FFFD.
std::string reader_answer_json(const ReaderAnswer& a);
// None for anything that is not an answer of the shape above.
std::optional<ReaderAnswer> reader_answer_parse(std::string_view json);
