#pragma once
// What an ERP import did, as the preview reports it: what was created, what
// was posted, and one line for each document refused or row skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ErpReport {
  std::string company;  // B4 of the settings sheet
  std::string start;    // B7: the date of the opening balances
  std::int64_t accounts = 0;   // distinct codes of the chart sheet, new or already there
  std::int64_t customers = 0;  // created
  std::int64_t suppliers = 0;
  std::int64_t items = 0;
  std::optional<std::string> opening_error;  // none when the opening was posted
  std::int64_t posted = 0;  // documents of every kind
  std::int64_t assets = 0;  // created
  std::int64_t depreciation_docs = 0;
  std::vector<std::string> failed;   // in the order they happened
  std::vector<std::string> skipped;  // receipts, then payments, then payroll rows
  bool operator==(const ErpReport&) const = default;
};
