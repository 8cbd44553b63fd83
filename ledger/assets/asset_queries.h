#pragma once
// What the books hold about an asset's depreciation and disposal. A row of
// asset_depreciation or asset_disposals counts only while its document is not
// voided: voiding a month's document makes the month due again, voiding a
// disposal makes the asset active again.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct AssetDisposal {
  std::int64_t doc_id = 0;
  std::string date;
  Money proceeds = 0;
  bool operator==(const AssetDisposal&) const = default;
};

// The first month that can be depreciated: the month of the earliest
// opening-balances document, or the month after when it is dated on the
// last day of its month. Earlier months are covered by the opening balances.
// None without opening documents.
Result<std::optional<std::int64_t>> opening_first_month(Conn& c);

Result<bool> depreciation_month_posted(Conn& c, std::int64_t asset_id, std::int64_t m);
// Every month ("YYYY-MM") with counting depreciation of the asset.
Result<std::set<std::string>> depreciation_months_posted(Conn& c, std::int64_t asset_id);
// The counting depreciation of the asset's months up to and including m.
Result<Money> posted_depreciation_through(Conn& c, std::int64_t asset_id, std::int64_t m);
// The same, only from documents dated on or before the date: what the books
// hold by then. A disposal's catch-up and the months carried past a lock sit
// in documents dated after their months.
Result<Money> posted_depreciation_booked(Conn& c, std::int64_t asset_id, std::int64_t m, std::string_view date);
// All counting depreciation of the asset.
Result<Money> posted_depreciation_total(Conn& c, std::int64_t asset_id);
// The first month after m with counting depreciation, if any.
Result<std::optional<std::string>> depreciation_posted_after(Conn& c, std::int64_t asset_id, std::int64_t m);

Result<std::optional<AssetDisposal>> asset_disposal_get(Conn& c, std::int64_t asset_id);
