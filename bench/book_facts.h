#pragma once
// What the statement probes ask about, read from the book once it stands:
// its last date and year, the busiest customer, the main cash account, a
// recent credit sale and the search texts.
#include <cstdint>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

struct BookFacts {
  std::string last_date;    // "YYYY-MM-DD"
  std::string year_start;   // the first day of the last date's year
  std::string month_start;  // the first day of the last date's month
  std::int64_t year = 0;
  std::int64_t busiest_customer = 0;  // the customer with the most journal lines
  std::int64_t main_cash = 0;         // the account of acc.cash
  std::int64_t recent_sale = 0;       // the latest credit sale that has an allocation
  std::string search;                 // a family name that many customers share
  std::string spelt_customer;         // a first name as typed without its hamza (أحمد as احمد)
  std::string spelt_item;             // a good's name as typed without its hamza (أرز as ارز)
};

Result<BookFacts> book_facts_read(Conn& c);
