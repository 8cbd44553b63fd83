#pragma once
// What the master-data steps of an ERP import recorded, by the texts the
// workbook names them with (exact, trimmed): the documents find their
// accounts, parties, items and employees here and nowhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct ErpNames {
  using Map = std::unordered_map<std::string, std::int64_t>;
  Map codes;  // account code → id, every code of the chart sheet
  Map customers;
  Map suppliers;
  Map items;
  Map employees;  // empty without the employee and payroll sheets
};

// The id recorded under the text, or none (also for the empty text).
std::optional<std::int64_t> erp_lookup(const ErpNames::Map& map, std::string_view text);
