#pragma once
// The steps of a trade posting that are particular to returns: the source
// invoice, how much of it may still come back, at what cost returned goods
// leave or enter stock, and whether the return takes all that is left.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/return_rest.h"

struct ReturnSource {
  std::int64_t id = 0;
  Money total = 0;
};

// The invoice a return names: it must exist, be a "sale" for a sale return
// or a "purchase" for a purchase return, have the return's party (both
// absent counts as the same) and not be voided.
Result<ReturnSource> return_source_load(Conn& c, std::int64_t ref_doc_id, bool sale_return,
                                        std::optional<std::int64_t> party_id);
// Refuses a quantity that, with what non-voided returns (this one's earlier
// lines included) already took back, exceeds what the invoice holds.
Status return_qty_check(Conn& c, std::int64_t source_id, std::int64_t item_id, std::int64_t qty_milli,
                        std::size_t line_no);
// When the return takes back everything still returnable of its invoice,
// each line as the invoice has it (item, quantity left, price and discount,
// in the invoice's order) with the invoice's discount less what its earlier
// returns carried: what each line takes (see return_rest). Otherwise none,
// and the return is priced like any other.
Result<std::optional<std::vector<LineMoney>>> return_rest_match(Conn& c, std::int64_t source_id, const TradeDoc& d);
// Takes returned goods out of stock; returns the value taken, the line's cost.
Result<Money> purchase_return_stock_out(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                                        std::int64_t qty_milli, Money amount);
// Cost of goods coming back, at the cost they left with on the source invoice.
Result<Money> sale_return_cost_from_source(Conn& c, std::int64_t source_id, std::int64_t item_id,
                                           std::int64_t qty_milli);
// Cost of goods coming back without a source: the current average, else the
// last known unit cost, else 0.
Result<Money> sale_return_cost_current(Conn& c, std::int64_t item_id, std::int64_t qty_milli);
