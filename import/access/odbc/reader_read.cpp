#include "import/access/odbc/reader_read.h"

#include "import/access/access_read.h"
#include "import/access/odbc/odbc.h"
#include "import/access/odbc/table_definitions.h"
#include "import/access/row_values.h"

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
  out.tables = std::move(names->tables);
  out.system = std::move(names->system);

  // The wanted tables the file has, under the names it lists them by.
  std::vector<std::string> asked, listed;
  for (const std::string& name : wanted) {
    for (const std::string& t : out.tables) {
      if (!ascii_iequal(t, name)) continue;
      asked.push_back(name);
      listed.push_back(t);
      break;
    }
  }
  // A file that lists nothing at all (an encrypted one, whose pages the
  // library cannot read either) is the program's to word.
  if (out.tables.empty() && out.system.empty()) return close(std::move(out));
  auto declared = definition_row_counts(std::string(file), listed);
  if (!declared) return close(ReaderFailure{ReaderFailure::Stage::Damaged, declared.error(), "", ""});
  for (std::size_t i = 0; i < asked.size(); ++i) {
    auto t = odbc_read_table(c, asked[i]);
    if (!t) return close(ReaderFailure{ReaderFailure::Stage::Read, asked[i], t.error().state, t.error().message});
    if (t->rows.size() != (*declared)[i]) return close(ReaderFailure{ReaderFailure::Stage::Damaged, asked[i], "", ""});
    out.read.emplace_back(asked[i], std::move(*t));
  }
  return close(std::move(out));
}
