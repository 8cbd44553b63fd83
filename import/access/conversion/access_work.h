#pragma once
// The working state of one Access conversion: what was created so far, the
// documents waiting to be posted, and the notes for the report, two of whose
// lists are capped so that a file with thousands of odd rows stays readable.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "import/access/access_data.h"
#include "import/access/conversion/access_report.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/core/try.h"

inline constexpr std::size_t kAccessNoteCap = 40;

// A list that takes corrections only while it holds fewer than 40 lines
// (direct lines count too), and counts the ones it drops.
struct CappedList {
  std::vector<std::string> lines;
  std::int64_t dropped = 0;
  void add(std::string line);
  // Past the cap too: the few lines that summarise.
  void direct(std::string line);
};

// In the order one day's documents post: goods in before goods out, cash last.
enum class AccessDocKind { Purchase, SaleReturn, Sale, PurchaseReturn, Receipt, Payment };

struct AccessDoc {
  AccessDocKind kind = AccessDocKind::Sale;
  std::string date;
  std::int64_t access_id = 0;
  std::string label;
  std::variant<TradeDoc, Voucher> doc;
};

struct AccessItemRef {
  std::int64_t id = 0;  // the new item
  const AccessItem* source = nullptr;
};

struct AccessWork {
  AccessWork(Conn& conn, const AccessData& d) : c(conn), data(d) {}
  Conn& c;
  const AccessData& data;
  AccessReport report;
  std::map<std::int64_t, std::int64_t> customers, suppliers;  // Access id -> party id
  std::map<std::int64_t, AccessItemRef> items;
  std::set<std::string> customer_names, supplier_names, item_names;
  std::optional<std::int64_t> placeholder_customer, placeholder_supplier;
  std::int64_t cogs = 0;
  std::vector<AccessDoc> docs;
  // Access number -> posted document, per side.
  std::map<std::int64_t, std::int64_t> posted_sales, posted_purchases, posted_vouchers;
  CappedList warnings, skipped;
  std::vector<std::string> failed;
  std::int64_t rounding_corrected = 0;
};

// "{}" replaced in order by the arguments: the report's sentences.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string num(std::int64_t v);
