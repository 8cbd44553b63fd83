/*
 * Lists one page of the documents of a kind, highest number first, optionally narrowed by a search
 * on number or name. The command handler takes its arguments from the call and hands
 * read_then_reply two steps: a query that fills a DocsPage and a conversion of that page to JSON.
 * The SQL fragments are shared by the count and the row query, so that the total and the rows rest
 * on the same match.
 */
#include "app/docs_list.h"

#include <algorithm>
#include <charconv>

#include "app/handler_frame.h"
#include "app/json_opt.h"
#include "app/read_reply.h"
#include "ledger/like_pattern.h"
#include "ledger/text.h"
#include "ledger/try.h"

namespace {

// The name a document is found and shown by, its source and the match.
#define DOC_NAME "coalesce(p.name, em.name, nullif(d.note, ''))"
// Left joins keep a document that has no party or no employee; its name then falls through to the
// note, and an empty note counts as no name.
#define DOC_SOURCE \
  " FROM docs d LEFT JOIN parties p ON p.id = d.party_id LEFT JOIN employees em ON em.id = d.employee_id"
// Takes parameters 1 to 3, so a query that appends to it must number its own from 4.
#define DOC_MATCH " WHERE d.kind = ?1 AND (d.number = ?2 OR " DOC_NAME " LIKE ?3 ESCAPE '\\')"
#define DOC_VOIDED "EXISTS(SELECT 1 FROM voided v WHERE v.doc_id = d.id)"

}  // namespace

// Answers -1 for text that is not a whole number: "+12" gives 12, "-12" gives -12, "007" gives 7,
// while "12a", "+" and "" give -1.
std::int64_t search_number(std::string_view s) {
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return -1;
  // from_chars takes a minus sign but not a plus.
  std::string_view text = s.front() == '+' ? digits : s;
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Digits alone can still overflow: 9223372036854775808 is one past the 64-bit limit and ends
  // here as -1.
  if (ec != std::errc() || end != text.data() + text.size()) return -1;
  return n;
}

Result<DocsPage> docs_list_query(Conn& c, std::string_view kind, std::string_view search, std::int64_t offset,
                                 std::int64_t limit) {
  // Out-of-range paging is corrected, not refused: offset -5 becomes 0 and limit 0 becomes 1.
  offset = std::max<std::int64_t>(offset, 0);
  limit = std::clamp<std::int64_t>(limit, 1, kDocsPageMax);
  const std::string s = trim(search);
  const std::int64_t number = search_number(s);
  const std::string pattern = like_pattern(s);

  DocsPage page;
  // Without a search every document of the kind counts: the count then reads
  // the (kind, number) index alone instead of joining every row to its names.
  Stmt st;
  if (s.empty()) {
    // The total counts the matches on all pages, not the rows of this one.
    page.total = TRY(sql_i64(c, "SELECT count(*) FROM docs d WHERE d.kind = ?1", kind));
    st = TRY(c.prepare("SELECT d.id, d.number, d.date, " DOC_NAME ", d.total, " DOC_VOIDED DOC_SOURCE
                       " WHERE d.kind = ?1 ORDER BY d.number DESC LIMIT ?2 OFFSET ?3"));
    st.bind_all(kind, limit, offset);
  } else {
    page.total = TRY(sql_i64(c, "SELECT count(*)" DOC_SOURCE DOC_MATCH, kind, number, pattern));
    st = TRY(c.prepare("SELECT d.id, d.number, d.date, " DOC_NAME ", d.total, " DOC_VOIDED DOC_SOURCE DOC_MATCH
                       " ORDER BY d.number DESC LIMIT ?4 OFFSET ?5"));
    st.bind_all(kind, number, pattern, limit, offset);
  }
  // The column indexes follow the SELECT lists above, which must keep the same order in both
  // branches.
  while (TRY(st.step())) {
    DocListRow r;
    r.id = TRY(st.i64(0));
    r.number = TRY(st.i64(1));
    r.date = TRY(st.text(2));
    r.party = TRY(st.opt_text(3));
    r.total = TRY(st.i64(4));
    r.voided = TRY(st.boolean(5));
    page.rows.push_back(std::move(r));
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
