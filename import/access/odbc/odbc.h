#pragma once
// The helper program's ODBC layer over unixODBC: connect to an Access file,
// list its tables, read a table whole as text. Texts cross as UTF-8 through
// the narrow entry points (the wide ones narrow each UTF-16 unit to a byte
// in this driver manager, which breaks every Arabic text).
#include <sql.h>
#include <sqlext.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/access/odbc_table.h"
#include "import/access/reader_answer.h"

struct OdbcDiag {
  std::string state;
  std::string message;
};

// The first diagnostic record of a handle; "غلط غير معروف من ODBC" with an
// empty state when there is none.
OdbcDiag odbc_diag(SQLSMALLINT type, SQLHANDLE handle);

struct OdbcConnection {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
};

// Read-only, not exclusive, no prompt. A failure names its stage.
std::expected<void, ReaderFailure> odbc_connect(OdbcConnection& c, std::string_view connection_string);
// Disconnects and frees the handles; safe on a connection in any state.
void odbc_close(OdbcConnection& c);

// The names the driver lists: the file's own tables (type "TABLE") apart
// from its system tables ("SYSTEM TABLE"); anything else it lists is left out.
struct OdbcTableNames {
  std::vector<std::string> tables;
  std::vector<std::string> system;
};
std::expected<OdbcTableNames, OdbcDiag> odbc_table_names(OdbcConnection& c);
// "SELECT * FROM [name]" with every "]" taken out of the name; the columns
// and every row as text.
std::expected<OdbcTable, OdbcDiag> odbc_read_table(OdbcConnection& c, std::string_view name);
// One value of the current row, read in parts and joined before decoding;
// none for NULL.
std::expected<std::optional<std::string>, OdbcDiag> odbc_get_text(SQLHSTMT st, SQLUSMALLINT column);
