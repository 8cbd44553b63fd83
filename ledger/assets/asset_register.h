#pragma once
// The fixed-asset register as of a date: each asset's depreciation position
// and the totals that reconcile the register with the books.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

enum class AssetStatus { NotStarted, Active, Fully, Disposed };

template <>
struct ChoiceDef<AssetStatus> {
  static constexpr std::array<std::string_view, 4> names{"not_started", "active", "fully", "disposed"};
};

// One asset: the fields of FixedAsset, then its position.
struct AssetRow {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string category;
  std::string acquired;
  Money cost = 0;
  Money salvage = 0;
  std::int64_t life_months = 0;
  std::string start_month;
  bool same_month = true;
  Money monthly = 0;      // the even instalment of cost − salvage over the life
  Money accumulated = 0;  // the schedule's depreciation up to the register month (or the disposal)
  Money book_value = 0;   // cost − accumulated
  Money booked = 0;       // posted by the date and not voided, plus what the opening balances carry
  Money unposted = 0;     // accumulated − booked
  AssetStatus status = AssetStatus::NotStarted;
  std::optional<std::string> disposed_on;
  std::optional<std::int64_t> disposal_doc_id;
  Money proceeds = 0;
  bool operator==(const AssetRow&) const = default;
};

struct AssetsRegister {
  std::string as_of;
  std::vector<AssetRow> rows;
  Money register_cost = 0;      // cost of the rows not disposed of
  Money books_cost = 0;         // balance of `acc.fixed_assets` up to the date
  Money register_booked = 0;    // booked of the rows not disposed of
  Money books_accumulated = 0;  // credit balance of `acc.accum_dep` up to the date
  bool operator==(const AssetsRegister&) const = default;
};

// The register month is the month of the date when the date is its last day,
// else the month before; assets acquired after the date are left out, and a
// disposal after the date does not count.
Result<AssetsRegister> assets_register_build(Conn& c, std::string_view as_of);
