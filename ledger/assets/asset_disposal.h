#pragma once
// The sale or scrapping of a fixed asset: one journal document that posts the
// depreciation still due up to the disposal, removes the asset's cost and its
// accumulated depreciation, takes in the proceeds and books the gain or loss.
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

struct Disposal {
  std::int64_t asset_id = 0;
  std::string date;
  Money proceeds = 0;  // 0 when scrapped
  std::optional<std::int64_t> cash_account_id;  // none: the account of `acc.cash`
  std::string note;
  bool operator==(const Disposal&) const = default;
};

template <>
struct RecordDef<Disposal> {
  static constexpr std::string_view name = "Disposal";
  static inline const auto fields = std::tuple{
      field_required("asset_id", &Disposal::asset_id),
      field_required("date", &Disposal::date),
      field_default("proceeds", &Disposal::proceeds),
      field_optional("cash_account_id", &Disposal::cash_account_id),
      field_default("note", &Disposal::note),
  };
};

// In one transaction. Refuses an asset already disposed of, a date before the
// acquisition, negative proceeds, proceeds into an account that is not a cash
// account, and a date before months whose depreciation is posted (those
// documents must be voided first).
Result<PostedDoc> asset_dispose_post(Conn& c, const Disposal& d);
