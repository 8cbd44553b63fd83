#pragma once
// Stock of the stock items at moving-average cost. An item's on_hand_milli
// and stock_value always change together, and every change writes one row
// of stock_moves carrying the same signed quantity and value.
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct StockItem {
  std::int64_t on_hand_milli = 0;
  Money stock_value = 0;
  std::string name;
};

// Refuses a missing item and a service (which holds no stock).
Result<StockItem> stock_item_load(Conn& c, std::int64_t item_id);
// Takes qty out at the current average cost and returns that cost; taking
// all that is on hand takes the whole value.
Result<Money> stock_out_average(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                                std::int64_t qty_milli);
// Puts qty in at the given (non-negative) value.
Status stock_in(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id, std::int64_t qty_milli,
                Money value);
// Adds the signed quantity and value to the item and records the move.
// Refuses a move that would take the item's figures beyond the bounds.
Status stock_move_post(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                       std::int64_t qty_milli, Money value);
