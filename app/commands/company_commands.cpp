/*
 * Answers the company record together with the settings an interface starts from, stores that
 * record, and moves the period lock. One table of key pairs serves both directions: info_read
 * walks it to fill the JSON and cmd_set_company walks it to write the settings, so the two cannot
 * disagree on a key. Handlers that take arguments read them first and then do their database work
 * inside with_db.
 */
#include "app/commands/company_commands.h"

#include <array>
#include <utility>

#include "app/dispatch/handler_frame.h"
#include "app/json/json_opt.h"
#include "ledger/core/period_lock.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"

namespace {

// The JSON key and the settings key of each field, in the record's order.
struct CompanyKey {
  std::string_view json;
  std::string_view setting;
  std::string Company::*member;
};
constexpr std::array<CompanyKey, 7> kCompanyKeys{{
    {"name", "company_name", &Company::name},
    {"activity", "company_activity", &Company::activity},
    {"phone", "company_phone", &Company::phone},
    {"address", "company_address", &Company::address},
    {"tax_id", "company_tax_id", &Company::tax_id},
    {"commercial_reg", "company_cr", &Company::commercial_reg},
    {"footer", "company_footer", &Company::footer},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kInfoAccounts{{
    {"customers_account", "acc.customers"},
    {"suppliers_account", "acc.suppliers"},
    {"inventory_account", "acc.inventory"},
    {"salaries_payable_account", "acc.salaries_payable"},
    {"advances_account", "acc.advances"},
}};

Result<OJson> info_read(Conn& c) {
  OJson company = OJson::object();
  for (const auto& k : kCompanyKeys) {
    auto v = settings_get(c, k.setting);
    if (!v) return fail(v.error());
    // A key that was never stored reads as an empty text, so a fresh database still answers all
    // seven fields.
    company[std::string(k.json)] = v->value_or("");
  }
  auto vat = vat_bp_get(c);
  if (!vat) return fail(vat.error());
  auto lock = lock_date_get(c);
  if (!lock) return fail(lock.error());

  OJson out = OJson::object();
  out["company"] = std::move(company);
  out["vat_bp"] = *vat;
  out["lock_date"] = json_opt(*lock);
  for (const auto& [json_key, setting] : kInfoAccounts) {
    auto id = account_by_key(c, setting);
    // One mapping that cannot be resolved fails the whole answer; no partial record is returned.
    if (!id) return fail(id.error());
    out[std::string(json_key)] = *id;
  }
  auto opening = opening_doc_id(c);
  if (!opening) return fail(opening.error());
  out["opening_id"] = json_opt(*opening);
  auto dep = settings_get(c, "dep_same_month");
  if (!dep) return fail(dep.error());
  // Only a stored 0 gives false. A missing key, an empty text or 00 gives true.
  out["dep_same_month"] = !(*dep && **dep == "0");
  return out;
}

}  // namespace

Result<std::optional<std::int64_t>> opening_doc_id(Conn& c) {
  return sql_opt_i64(c, "SELECT id FROM docs WHERE kind = 'opening'");
}

Reply cmd_info(const Call& call) {
  return with_db(call, [](Db& db) {
    auto info = info_read(db.conn);
    return info ? reply_json(*info) : reply_error(error_text(info.error()));
  });
}

Reply cmd_set_company(const Call& call) {
  auto company = ARG(call, Company, "company");
  // Before the lock and the permission check: a blank name is reported to anyone.
  if (trim_view(company.name).empty()) return reply_error("اكتب اسم الشركة");
  return with_db(call, [&](Db& db) {
    // The seven keys change together or not at all.
    auto tx = Tx::begin(db.conn);
    if (!tx) return reply_error(error_text(tx.error()));
    for (const auto& k : kCompanyKeys) {
      // Leaving here skips the commit below, so an error at the fourth key does not commit the
      // first three. Texts are stored trimmed, in the form the blank check above looked at.
      if (auto r = settings_set(db.conn, k.setting, trim_view(company.*k.member)); !r)
        return reply_error(error_text(r.error()));
    }
    return reply_unit(tx->commit());
  });
}

Reply cmd_lock_period(const Call& call) {
  auto until = ARG(call, std::string, "until");
  // The rule that the date does not move back is kept by lock_period_set, whose error is passed on
  // as the reply.
  return with_db(call, [&](Db& db) { return reply_unit(lock_period_set(db.conn, until)); });
}
