#pragma once
// What a conversion of an Access shop did, as the preview shows it before
// the user decides to apply: counts and totals of what was created and
// posted, and every record that needed care.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AccessReport {
  std::string shop;
  std::string start;  // the opening date: the earliest document's, or today
  std::int64_t customers = 0;  // each with its placeholder when one was made
  std::int64_t suppliers = 0;
  std::int64_t items = 0;
  std::int64_t services = 0;  // of the items, those without stock
  std::int64_t sales = 0;
  std::int64_t purchases = 0;
  std::int64_t returns = 0;  // made from negative lines, both sides
  std::int64_t receipts = 0;
  std::int64_t payments = 0;
  std::int64_t allocations = 0;
  std::int64_t opening_items = 0;
  std::int64_t opening_value = 0;
  std::optional<std::string> opening_error;
  std::int64_t posted = 0;
  std::int64_t sales_total = 0;  // of the posted invoices, returns not added
  std::int64_t purchases_total = 0;
  std::int64_t receipts_total = 0;
  std::int64_t payments_total = 0;
  std::vector<std::string> failed;
  std::vector<std::string> skipped;
  std::vector<std::string> warnings;
  bool operator==(const AccessReport&) const = default;
};
