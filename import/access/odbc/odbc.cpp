/*
 * Opens an ODBC connection, lists the tables and reads a whole table into memory, with each value
 * as text or null. odbc_connect comes first, and the read functions then open a statement of their
 * own that is freed when they return. Both pass their result set through read_result, which
 * fetches row by row and takes each value from odbc_get_text. Driver errors travel back as an
 * OdbcDiag, read while the failing handle is still open. After a failed connect the handles stay
 * in the connection, and odbc_close releases whichever are set.
 */
#include "import/access/odbc/odbc.h"

#include <algorithm>

#include "import/access/access_texts.h"
#include "import/access/row_values.h"

namespace {

constexpr std::size_t kNameChars = 256;
constexpr std::size_t kMessageChars = 1024;
constexpr std::size_t kPartBytes = 4096;

// Frees a statement handle on every path.
struct StmtHandle {
  SQLHSTMT h = SQL_NULL_HSTMT;
  ~StmtHandle() {
    if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
  }
};

// Expects a statement that has already been executed. One failed row or value discards the whole
// table, so a caller never gets a partial one.
std::expected<OdbcTable, OdbcDiag> read_result(SQLHSTMT st) {
  OdbcTable t;
  SQLSMALLINT n = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(st, &n))) return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st));
  for (SQLSMALLINT c = 1; c <= n; ++c) {
    SQLCHAR name[kNameChars + 1] = {};
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLRETURN r = SQLDescribeCol(st, static_cast<SQLUSMALLINT>(c), name, sizeof name, &len, &type, &size, &digits,
                                 &nullable);
    if (!SQL_SUCCEEDED(r)) return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st));
    const char* text = reinterpret_cast<const char*>(name);
    // The driver reports the full length even when the name was cut to fit, so a name of 300
    // characters must be held to the 256 in the buffer.
    std::size_t used = std::min<std::size_t>(len < 0 ? 0 : static_cast<std::size_t>(len), kNameChars);
    t.columns.emplace_back(text, std::min(used, std::char_traits<char>::length(text)));
  }
  for (;;) {
    SQLRETURN r = SQLFetch(st);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st));
    OdbcRow row;
    row.reserve(t.columns.size());
    // Columns are read from left to right because many drivers allow SQLGetData only in rising
    // column order.
    for (std::size_t c = 1; c <= t.columns.size(); ++c) {
      auto v = odbc_get_text(st, static_cast<SQLUSMALLINT>(c));
      if (!v) return std::unexpected(v.error());
      row.push_back(std::move(*v));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace

// Reads just the first diagnostic record. It must be called before another ODBC call on the same
// handle, which would clear the record.
OdbcDiag odbc_diag(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLCHAR message[kMessageChars + 1] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLRETURN r = SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &len);
  if (!SQL_SUCCEEDED(r)) return {"", std::string(kOdbcUnknownError)};
  const char* text = reinterpret_cast<const char*>(message);
  std::size_t used = std::min<std::size_t>(len < 0 ? 0 : static_cast<std::size_t>(len), kMessageChars);
  used = std::min(used, std::char_traits<char>::length(text));
  return {reinterpret_cast<const char*>(state), std::string(text, used)};
}

std::expected<void, ReaderFailure> odbc_connect(OdbcConnection& c, std::string_view connection_string) {
  auto alloc_failed = [] { return std::unexpected(ReaderFailure{ReaderFailure::Stage::Alloc, "", "", ""}); };
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c.env))) {
    // Reset to null so that odbc_close does not free a handle that was never allocated.
    c.env = SQL_NULL_HENV;
    return alloc_failed();
  }
  // The version must be set before a connection handle is allocated, or the driver manager refuses
  // the allocation.
  SQLSetEnvAttr(c.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, c.env, &c.dbc))) {
    c.dbc = SQL_NULL_HDBC;
    return alloc_failed();
  }
  // The call wants a writable, zero-terminated string, and a string_view promises neither.
  std::string text(connection_string);
  SQLCHAR out[1024];
  SQLSMALLINT out_len = 0;
  // With no prompting allowed, an incomplete connection string fails instead of opening a dialog.
  SQLRETURN r = SQLDriverConnect(c.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out,
                                 &out_len, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) {
    OdbcDiag d = odbc_diag(SQL_HANDLE_DBC, c.dbc);
    return std::unexpected(ReaderFailure{ReaderFailure::Stage::Connect, "", d.state, d.message});
  }
  c.connected = true;
  return {};
}

// The order is fixed by ODBC: disconnect, then free the connection, then the environment. Each
// handle is set to null afterwards, so a second call does nothing.
void odbc_close(OdbcConnection& c) {
  if (c.connected) SQLDisconnect(c.dbc);
  c.connected = false;
  if (c.dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, c.dbc);
  c.dbc = SQL_NULL_HDBC;
  if (c.env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, c.env);
  c.env = SQL_NULL_HENV;
}

std::expected<OdbcTableNames, OdbcDiag> odbc_table_names(OdbcConnection& c) {
  StmtHandle st;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st.h))) {
    st.h = SQL_NULL_HSTMT;
    // There is no statement to ask when its allocation fails, so the error is read from the
    // connection.
    return std::unexpected(odbc_diag(SQL_HANDLE_DBC, c.dbc));
  }
  SQLCHAR kind[] = "TABLE";
  if (!SQL_SUCCEEDED(SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0, kind, SQL_NTS))) {
    return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st.h));
  }
  auto t = read_result(st.h);
  if (!t) return std::unexpected(t.error());
  // Finds a column by name without regard to case, else by the place the ODBC standard gives it,
  // counted from zero here: third for the name, fourth for the type.
  auto column = [&](std::string_view name, std::size_t fallback) {
    for (std::size_t i = 0; i < t->columns.size(); ++i) {
      if (ascii_iequal(t->columns[i], name)) return i;
    }
    return fallback;
  };
  const std::size_t name_col = column("TABLE_NAME", 2);
  const std::size_t type_col = column("TABLE_TYPE", 3);
  OdbcTableNames names;
  for (const OdbcRow& row : t->rows) {
    if (name_col >= row.size() || !row[name_col]) continue;
    if (type_col >= row.size() || !row[type_col]) continue;
    // The type is compared exactly, and rows of other types are left out.
    if (*row[type_col] == "TABLE") names.tables.push_back(*row[name_col]);
    else if (*row[type_col] == "SYSTEM TABLE") names.system.push_back(*row[name_col]);
  }
  return names;
}

std::expected<OdbcTable, OdbcDiag> odbc_read_table(OdbcConnection& c, std::string_view name) {
  std::string sql = "SELECT * FROM [";
  for (char ch : name) {
    // A "]" would end the bracketed name early, so it is dropped: "a]b" is asked for as [ab].
    if (ch != ']') sql += ch;
  }
  sql += ']';
  StmtHandle st;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st.h))) {
    st.h = SQL_NULL_HSTMT;
    return std::unexpected(odbc_diag(SQL_HANDLE_DBC, c.dbc));
  }
  if (!SQL_SUCCEEDED(SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS))) {
    return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st.h));
  }
  return read_result(st.h);
}

// Fetches one value in pieces, each call going on where the last stopped. A value of 10000 bytes
// arrives as 4095, 4095 and 1810, since every full buffer gives one byte to the terminating zero.
std::expected<std::optional<std::string>, OdbcDiag> odbc_get_text(SQLHSTMT st, SQLUSMALLINT column) {
  std::string value;
  char part[kPartBytes];
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN r = SQLGetData(st, column, SQL_C_CHAR, part, sizeof part, &ind);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) return std::unexpected(odbc_diag(SQL_HANDLE_STMT, st));
    // Null returns an empty optional, distinct from an empty text, which returns a string of
    // length zero.
    if (ind == SQL_NULL_DATA) return std::optional<std::string>();
    // A part that was cut fills the buffer less its terminating zero.
    std::size_t got = (ind == SQL_NO_TOTAL || ind < 0 || static_cast<std::size_t>(ind) >= sizeof part)
                          ? sizeof part - 1
                          : static_cast<std::size_t>(ind);
    value.append(part, got);
    // Plain success means the value is complete. Success with info means more may follow, so the
    // loop asks again until the driver says there is no data.
    if (r == SQL_SUCCESS) break;
  }
  // An empty text comes as no data at all.
  return std::optional<std::string>(std::move(value));
}
