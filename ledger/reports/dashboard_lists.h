#pragma once
// The dashboard's lists: the best customers and items of a period, the items
// to reorder, the customers over their credit limit, the receipts and
// payments not yet allocated in full, and the latest sales invoices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct TopCustomer {
  std::int64_t id = 0;  // party id
  std::string name;
  Money net_sales = 0;
  bool operator==(const TopCustomer&) const = default;
};

struct TopItem {
  std::int64_t id = 0;  // item id
  std::string name;
  std::string unit;
  std::int64_t qty_milli = 0;  // net quantity sold
  Money net_sales = 0;
  bool operator==(const TopItem&) const = default;
};

struct ReorderItem {
  std::int64_t id = 0;
  std::string name;
  std::int64_t on_hand_milli = 0;
  std::int64_t reorder_milli = 0;
  bool operator==(const ReorderItem&) const = default;
};

struct OverLimitCustomer {
  std::int64_t id = 0;
  std::string name;
  Money balance = 0;
  Money credit_limit = 0;
  bool operator==(const OverLimitCustomer&) const = default;
};

struct RecentSale {
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::string date;
  std::optional<std::string> party;  // none for a sale without a party
  Money total = 0;
  std::string status;  // "paid", "partial", "unpaid" or "voided"
  bool operator==(const RecentSale&) const = default;
};

struct UnallocatedTotals {
  std::int64_t count = 0;
  Money total = 0;
  bool operator==(const UnallocatedTotals&) const = default;
};

// Sales less sales returns dated from..to (an absent `from` is open),
// voided documents left out; up to five with a positive net, largest first,
// ties by id.
Result<std::vector<TopCustomer>> top_customers_rows(Conn& c, const std::optional<std::string>& from,
                                                    std::string_view to);
// The same by the item of the document lines, services included.
Result<std::vector<TopItem>> top_items_rows(Conn& c, const std::optional<std::string>& from, std::string_view to);

// Active stock items at or below a reorder level above 0, by name, as they
// stand now.
Result<std::vector<ReorderItem>> reorder_rows(Conn& c);

// Customers whose whole balance is above their credit limit, by code.
Result<std::vector<OverLimitCustomer>> over_limit_rows(Conn& c);

// Party receipts and payments (customer receipts, allowed discounts, bad
// debts, supplier payments, earned discounts) not voided whose total is not
// allocated in full: how many, and the rests together. No date bounds.
Result<UnallocatedTotals> unallocated_totals(Conn& c);

// The fifteen latest sales dated up to `to`, newest first, voided ones
// included, each with its settlement state.
Result<std::vector<RecentSale>> recent_sales_rows(Conn& c, std::string_view to);
