#pragma once
// The documents screen's list: the documents of one kind, highest number
// first, a page at a time, found by number or by name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/json.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

inline constexpr std::int64_t kDocsPageMax = 500;

struct DocListRow {
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::string date;
  std::optional<std::string> party;  // the party's name, else the employee's, else the note
  Money total = 0;
  bool voided = false;
  bool operator==(const DocListRow&) const = default;
};

struct DocsPage {
  std::int64_t total = 0;  // every match, before paging
  std::vector<DocListRow> rows;
};

// The search read as a document number: an optional sign and decimal digits
// (Arabic-Indic and Persian ones read as 0-9) within the 64-bit range;
// anything else is -1, which no document has.
std::int64_t search_number(std::string_view s);

// `offset` below 1 counts as 0; `limit` is held to 1..500. The kind is taken
// as given: a text that is no kind matches nothing. A document matches an
// empty search, its number, or a name whose key (search_key) contains
// the search's key (LIKE, with "%" and "\" taken literally).
Result<DocsPage> docs_list_query(Conn& c, std::string_view kind, std::string_view search, std::int64_t offset,
                                 std::int64_t limit);

// {"total", "rows": [{"id", "number", "date", "party", "total", "voided"}]}.
OJson docs_list_to_json(const DocsPage& page);

Reply cmd_docs_list(const Call& call);
