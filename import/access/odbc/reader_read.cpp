#include "import/access/odbc/reader_read.h"

#include "import/access/access_read.h"
#include "import/access/access_tables.h"
#include "import/access/odbc/odbc.h"

std::string access_connection_string(std::string_view file, std::string_view driver) {
  return "Driver={" + std::string(driver) + "};DBQ=" + std::string(file) + ";ReadOnly=1;Exclusive=0;";
}

ReaderAnswer reader_read(std::string_view file, std::string_view driver, const std::vector<std::string>& wanted) {
  // The program checked both; a name that could change the connection
  // string is refused here too.
  if (!access_driver_name_ok(driver) || file.find(';') != std::string_view::npos) {
    return ReaderFailure{ReaderFailure::Stage::Connect, "", "IM002", ""};
  }
  OdbcConnection c;
  auto close = [&](ReaderAnswer a) {
    odbc_close(c);
    return a;
  };
  if (auto ok = odbc_connect(c, access_connection_string(file, driver)); !ok) return close(ok.error());
  ReaderTables out;
  auto names = odbc_table_names(c);
  if (!names) return close(ReaderFailure{ReaderFailure::Stage::Tables, "", names.error().state, names.error().message});
  out.tables = std::move(*names);
  for (const std::string& name : wanted) {
    if (!has_table(out.tables, name)) continue;
    auto t = odbc_read_table(c, name);
    if (!t) return close(ReaderFailure{ReaderFailure::Stage::Read, name, t.error().state, t.error().message});
    out.read.emplace_back(name, std::move(*t));
  }
  return close(std::move(out));
}
