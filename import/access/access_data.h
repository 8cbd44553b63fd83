#pragma once
// What a shop's Access file holds, read whole into memory at upload time and
// kept in the `acc` session until the preview converts it into the books.
// Amounts are hundredths, quantities thousandths, dates "YYYY-MM-DD"; texts
// are trimmed and empty when the file had none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AccessParty {
  std::string name;
  std::string phone;
  std::string address;
  std::int64_t id = 0;
  bool operator==(const AccessParty&) const = default;
};

struct AccessItem {
  std::string name;
  std::string item_type;
  std::string unit;
  std::int64_t id = 0;
  std::int64_t cost = 0;
  std::int64_t sale_price = 0;
  std::int64_t stock_milli = 0;
  std::int64_t reorder_milli = 0;
  std::int64_t opening_milli = 0;
  bool track_stock = true;
  bool operator==(const AccessItem&) const = default;
};

// A sales invoice (party = customer) or a purchase invoice (party = supplier).
struct AccessInvoice {
  std::optional<std::int64_t> party;
  std::string notes;
  std::optional<std::string> date;
  std::int64_t id = 0;
  std::int64_t total = 0;
  std::int64_t discount = 0;
  std::int64_t net = 0;
  bool operator==(const AccessInvoice&) const = default;
};

struct AccessLine {
  std::optional<std::int64_t> item;
  std::string desc;
  std::int64_t line_id = 0;
  std::int64_t doc_id = 0;
  std::int64_t qty_milli = 0;
  std::int64_t price = 0;
  std::int64_t unit_cost = 0;
  std::int64_t total = 0;
  bool operator==(const AccessLine&) const = default;
};

struct AccessPayment {
  std::optional<std::int64_t> customer;
  std::optional<std::int64_t> supplier;
  std::string pay_type;  // upper-cased ASCII
  std::string method;
  std::string notes;
  std::optional<std::string> date;
  std::int64_t id = 0;
  std::int64_t amount = 0;
  bool operator==(const AccessPayment&) const = default;
};

struct AccessAllocation {
  std::optional<std::int64_t> payment;
  std::optional<std::int64_t> sales_invoice;
  std::optional<std::int64_t> purchase_invoice;
  std::optional<std::string> date;
  std::int64_t id = 0;
  std::int64_t amount = 0;
  bool operator==(const AccessAllocation&) const = default;
};

struct AccessData {
  std::string shop_name;
  std::string shop_phone;
  std::string shop_address;
  std::vector<AccessParty> customers;  // by id
  std::vector<AccessParty> suppliers;  // by id
  std::vector<AccessItem> items;       // by id
  std::vector<AccessInvoice> sales;    // in table order
  std::vector<AccessLine> sales_lines;  // by (doc_id, line_id)
  std::vector<AccessInvoice> purchases;
  std::vector<AccessLine> purchase_lines;
  std::vector<AccessPayment> payments;
  std::vector<AccessAllocation> allocations;
  std::vector<std::string> missing;  // the optional tables the file lacks
  bool operator==(const AccessData&) const = default;
};
