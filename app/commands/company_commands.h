#pragma once
// The company record, what the interface needs before it shows any screen,
// and the period lock.
#include <cstdint>
#include <optional>
#include <string>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

// Seven texts, each kept under its own settings key.
struct Company {
  std::string name;            // company_name; never stored blank
  std::string activity;        // company_activity
  std::string phone;           // company_phone
  std::string address;         // company_address
  std::string tax_id;          // company_tax_id
  std::string commercial_reg;  // company_cr
  std::string footer;          // company_footer: printed at the foot of pages
  bool operator==(const Company&) const = default;
};

template <>
struct RecordDef<Company> {
  static constexpr std::string_view name = "Company";
  static inline const auto fields = std::tuple{
      field_required("name", &Company::name),
      field_required("activity", &Company::activity),
      field_required("phone", &Company::phone),
      field_required("address", &Company::address),
      field_required("tax_id", &Company::tax_id),
      field_required("commercial_reg", &Company::commercial_reg),
      field_required("footer", &Company::footer),
  };
};

// The id of the opening-balances document, none when there is none.
Result<std::optional<std::int64_t>> opening_doc_id(Conn& c);

Reply cmd_info(const Call& call);
Reply cmd_set_company(const Call& call);
Reply cmd_lock_period(const Call& call);
