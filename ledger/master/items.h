#pragma once
// Items: stock goods and services, with codes P0001.., their editable data,
// the full list by code and the name or code search.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

struct NewItem {
  std::string name;
  std::string unit;
  std::int64_t sale_price = 0;     // hundredths, not negative
  std::int64_t reorder_milli = 0;  // thousandths, not negative; 0 for a service
  bool is_service = false;
};

struct ItemRow {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string unit;
  std::int64_t sale_price = 0;
  std::int64_t reorder_milli = 0;
  std::int64_t on_hand_milli = 0;
  std::int64_t stock_value = 0;
  bool is_service = false;
};

// The checks shared by create and update, the name's rules among them
// (ledger/master/name_rules.h).
Status item_check(const NewItem& p);
Result<std::int64_t> item_create(Conn& c, const NewItem& p);
// The row and its "update_item" audit row change together or not at all.
// The service flag cannot change once a document line names the item.
Status item_update(Conn& c, std::int64_t id, const NewItem& p);
// Every item, by code (codes sort as text).
Result<std::vector<ItemRow>> item_list(Conn& c);
// At most 30 active items whose name contains the text or whose code equals
// it, both compared as name keys (ledger/core/name_key.h), by name.
Result<std::vector<ItemRow>> item_search(Conn& c, std::string_view q);

// Columns: id, code, name, unit, sale_price, reorder_milli, on_hand_milli,
// stock_value, is_service.
Result<ItemRow> item_row_map(const Stmt& row);
