#pragma once
// The fixed-asset register's master rows: each asset is depreciated monthly on
// the straight line from its start month over its life. Assets are never
// deleted and their codes never change.
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

struct FixedAsset {
  std::int64_t id = 0;
  std::string code;  // "FA-" and at least three digits, set once
  std::string name;
  std::string category;
  std::string acquired;  // "YYYY-MM-DD"
  Money cost = 0;
  Money salvage = 0;
  std::int64_t life_months = 0;
  std::string start_month;  // "YYYY-MM", the first month depreciated
  // True: depreciation runs in the month of acquisition and in the month of
  // disposal; false: from the month after acquisition to the month before
  // disposal. Copied from the setting when the asset is created.
  bool same_month = true;
  bool operator==(const FixedAsset&) const = default;
};

// The asset form, as the interface sends it and the import builds it.
struct NewAsset {
  std::string name;
  std::string category;
  std::string acquired;
  Money cost = 0;
  Money salvage = 0;
  std::int64_t life_months = 0;
  bool operator==(const NewAsset&) const = default;
};

template <>
struct RecordDef<NewAsset> {
  static constexpr std::string_view name = "NewAsset";
  static inline const auto fields = std::tuple{
      field_required("name", &NewAsset::name),
      field_default("category", &NewAsset::category),
      field_required("acquired", &NewAsset::acquired),
      field_required("cost", &NewAsset::cost),
      field_default("salvage", &NewAsset::salvage),
      field_required("life_months", &NewAsset::life_months),
  };
};

// The checks shared by create and update; the first failing one is reported.
Status asset_validate(const NewAsset& a);

Result<FixedAsset> asset_get(Conn& c, std::int64_t id);
// Ordered by code, as text.
Result<std::vector<FixedAsset>> assets_all(Conn& c);

// The start rule comes from the setting `dep_same_month` (false only for the
// exact text "0"). The row and its audit entry are written together; returns
// the new id.
Result<std::int64_t> asset_create(Conn& c, const NewAsset& a);
// Name and category may always change; date, cost, salvage and life only
// while no depreciation and no disposal counts for the asset. Code and start
// rule never change.
Status asset_update(Conn& c, std::int64_t id, const NewAsset& a);
