/*
 * Fills one struct from a few queries on the finished book, with year and month cut from the last
 * date's text; a failing query ends the read.
 */
#include "bench/book_facts.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"

Result<BookFacts> book_facts_read(Conn& c) {
  BookFacts f;
  // The fallback date keeps the substr and stoll calls below valid when no date comes back.
  f.last_date = TRY(sql_opt_text(c, "SELECT max(date) FROM docs")).value_or("2016-01-01");
  f.year_start = f.last_date.substr(0, 4) + "-01-01";
  f.month_start = f.last_date.substr(0, 7) + "-01";
  f.year = std::stoll(f.last_date.substr(0, 4));
  f.busiest_customer = TRY(sql_opt_i64(c,
                                       "SELECT l.party_id FROM journal_lines l JOIN parties p ON p.id = l.party_id "
                                       "WHERE p.kind = 'customer' GROUP BY l.party_id ORDER BY count(*) DESC LIMIT 1"))
                           .value_or(0);
  f.main_cash = TRY(account_by_key(c, "acc.cash"));
  // The argument of value_or is evaluated either way, so the fallback query runs even when an
  // allocated sale is found.
  f.recent_sale = TRY(sql_opt_i64(c,
                                  "SELECT max(a.invoice_id) FROM allocations a JOIN docs d ON d.id = a.invoice_id "
                                  "WHERE d.kind = 'sale'"))
                      .value_or(TRY(sql_i64(c, "SELECT coalesce(max(id), 0) FROM docs WHERE kind = 'sale'")));
  f.search = "حسانين";
  f.spelt_customer = "احمد";
  f.spelt_item = "ارز";
  return f;
}
