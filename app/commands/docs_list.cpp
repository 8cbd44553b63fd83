#include "app/commands/docs_list.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

#include "app/dispatch/handler_frame.h"
#include "app/dispatch/read_reply.h"
#include "app/json/json_opt.h"
#include "ledger/core/name_key.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/master/like_pattern.h"

namespace {

// The name a document is found and shown by, its source and the match.
#define DOC_NAME "coalesce(p.name, em.name, nullif(d.note, ''))"
#define DOC_SOURCE \
  " FROM docs d LEFT JOIN parties p ON p.id = d.party_id LEFT JOIN employees em ON em.id = d.employee_id"
// The documents of kind ?1 whose number is ?2 or whose name's key matches
// ?3, as (id, number), found through the few names that match rather than
// by testing every document's name: a document's name is its party's, else
// its employee's, else its note. The indexes are named so that the planner,
// which knows nothing of how many rows each holds, never walks every
// document of the kind instead. A document found twice is found by its
// number and its name.
#define DOC_MATCHES                                                                                                    \
  "SELECT id, number FROM docs WHERE kind = ?1 AND number = ?2"                                                        \
  " UNION ALL SELECT x.id, x.number FROM parties xp CROSS JOIN docs x INDEXED BY docs_party_kind"                      \
  " ON x.party_id = xp.id WHERE name_key(xp.name) LIKE ?3 ESCAPE '\\' AND x.kind = ?1"                                 \
  " UNION ALL SELECT x.id, x.number FROM employees xe CROSS JOIN docs x INDEXED BY docs_employee"                      \
  " ON x.employee_id = xe.id WHERE name_key(xe.name) LIKE ?3 ESCAPE '\\' AND x.kind = ?1 AND x.party_id IS NULL"       \
  " UNION ALL SELECT id, number FROM docs INDEXED BY docs_noted WHERE kind = ?1 AND note <> ''"                        \
  " AND name_key(note) LIKE ?3 ESCAPE '\\' AND party_id IS NULL AND employee_id IS NULL"
#define DOC_VOIDED "EXISTS(SELECT 1 FROM voided v WHERE v.doc_id = d.id)"

}  // namespace

std::int64_t search_number(std::string_view typed) {
  const std::string latin = latin_digits(typed);
  const std::string_view s = latin;
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return -1;
  // from_chars takes a minus sign but not a plus.
  std::string_view text = s.front() == '+' ? digits : s;
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return -1;
  return n;
}

Result<DocsPage> docs_list_query(Conn& c, std::string_view kind, std::string_view search, std::int64_t offset,
                                 std::int64_t limit) {
  offset = std::max<std::int64_t>(offset, 0);
  limit = std::clamp<std::int64_t>(limit, 1, kDocsPageMax);
  const std::string s = trim(search);
  const std::int64_t number = search_number(s);
  const std::string pattern = name_pattern(s);

  DocsPage page;
  auto row_read = [&](Stmt& st) -> Status {
    DocListRow r;
    r.id = TRY(st.i64(0));
    r.number = TRY(st.i64(1));
    r.date = TRY(st.text(2));
    r.party = TRY(st.opt_text(3));
    r.total = TRY(st.i64(4));
    r.voided = TRY(st.boolean(5));
    page.rows.push_back(std::move(r));
    return {};
  };
  if (s.empty()) {
    // Every document of the kind counts, and the running count per kind is
    // read instead of counting them.
    page.total = TRY(sql_i64(c, "SELECT coalesce((SELECT n FROM doc_counts WHERE kind = ?1), 0)", kind));
    auto st = TRY(c.prepare("SELECT d.id, d.number, d.date, " DOC_NAME ", d.total, " DOC_VOIDED DOC_SOURCE
                            " WHERE d.kind = ?1 ORDER BY d.number DESC LIMIT ?2 OFFSET ?3"));
    st.bind_all(kind, limit, offset);
    while (TRY(st.step())) TRYV(row_read(st));
    return page;
  }
  // The matches are gathered once, counted and sorted here, and only the
  // page's rows are read whole.
  std::vector<std::pair<std::int64_t, std::int64_t>> matches;  // (number, id)
  {
    auto st = TRY(c.prepare(DOC_MATCHES));
    st.bind_all(kind, number, pattern);
    while (TRY(st.step())) matches.emplace_back(TRY(st.i64(1)), TRY(st.i64(0)));
  }
  std::sort(matches.begin(), matches.end(), std::greater<>());
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  page.total = static_cast<std::int64_t>(matches.size());
  const std::size_t first = static_cast<std::size_t>(std::min<std::int64_t>(offset, page.total));
  const std::size_t last = std::min(matches.size(), first + static_cast<std::size_t>(limit));
  for (std::size_t i = first; i < last; ++i) {
    auto st = TRY(c.prepare("SELECT d.id, d.number, d.date, " DOC_NAME ", d.total, " DOC_VOIDED DOC_SOURCE
                            " WHERE d.id = ?1"));
    st.bind_all(matches[i].second);
    if (!TRY(st.step())) return std::unexpected(error_db("a matched document is gone"));
    TRYV(row_read(st));
  }
  return page;
}

OJson docs_list_to_json(const DocsPage& page) {
  OJson rows = OJson::array();
  for (const auto& r : page.rows) {
    OJson o = OJson::object();
    o["id"] = r.id;
    o["number"] = r.number;
    o["date"] = r.date;
    o["party"] = json_opt(r.party);
    o["total"] = r.total;
    o["voided"] = r.voided;
    rows.push_back(std::move(o));
  }
  OJson out = OJson::object();
  out["total"] = page.total;
  out["rows"] = std::move(rows);
  return out;
}

Reply cmd_docs_list(const Call& call) {
  auto kind = ARG(call, std::string, "kind");
  auto search = ARG(call, std::string, "search");
  auto offset = ARG(call, std::int64_t, "offset");
  auto limit = ARG(call, std::int64_t, "limit");
  return read_then_reply(
      call, [&](Db& db) { return docs_list_query(db.conn, kind, search, offset, limit); }, docs_list_to_json);
}
