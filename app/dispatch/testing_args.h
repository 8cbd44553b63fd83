/*
 * Maps a command name to one JSON argument object through a chain of comparisons, the first match
 * returning. The permission tests put the object into a case and send it under different sign-ins,
 * looking only at how the check answers. The shape must therefore satisfy the argument reader: its
 * errors come before the permission check, and classify() would count them as allowed.
 */
#pragma once
// Helpers for the tests only: for each command of the command table, one
// argument object that the reader takes and the command then refuses by its
// own rules or only reads, so that it changes nothing a following call relies
// on. Commands without arguments get an empty object.
#include <string>

#include "ledger/core/json.h"

inline Json command_args(const std::string& cmd) {
  if (cmd == "login") return {{"name", "nobody"}, {"password", "wrong-password"}};
  // The first matrix run happens while no user exists. A user_create that succeeded there would
  // end that state for the commands after it, hence the blank name beside a valid role.
  if (cmd == "user_create") return {{"name", "  "}, {"password", "secret1"}, {"role", "viewer"}};
  // 999 names a row that isn't there: the permission tests make only a few users, parties and
  // vouchers.
  if (cmd == "user_update") return {{"id", 999}, {"role", "viewer"}, {"active", true}};
  if (cmd == "user_password") return {{"id", 999}, {"password", "secret1"}};
  if (cmd == "set_company")
    return {{"company",
             {{"name", "Acme"}, {"activity", ""}, {"phone", ""}, {"address", ""}, {"tax_id", ""},
              {"commercial_reg", ""}, {"footer", ""}}}};
  // Long before the 2024-01-01 of the trade and voucher arguments, so a lock up to this day leaves
  // their date open.
  if (cmd == "lock_period") return {{"until", "2000-01-01"}};
  // A restore that went through would replace the database whose users and rows the following
  // calls rely on.
  if (cmd == "backup_restore") return {{"name", "varlo-missing.db"}};
  if (cmd == "open_whatsapp") return {{"number", "123"}, {"text", "x"}};
  if (cmd == "account_create")
    return {{"account", {{"code", ""}, {"name", ""}, {"type", "asset"}, {"category", ""}}}};
  if (cmd == "parties_search") return {{"kind", "customer"}, {"q", ""}};
  if (cmd == "party_get" || cmd == "party_statement") return {{"id", 999}};
  if (cmd == "party_balances") return {{"kind", "supplier"}};
  if (cmd == "items_search") return {{"q", ""}};
  if (cmd == "item_save") return {{"id", 999}, {"item", {{"name", "x"}, {"unit", "u"}}}};
  if (cmd == "docs_list") return {{"kind", "sale"}, {"search", ""}, {"offset", 0}, {"limit", 10}};
  if (cmd == "doc_get" || cmd == "returnable_lines") return {{"id", 999}};
  // An empty array still satisfies the reader, so the call reaches the permission check with
  // nothing to post.
  if (cmd == "adjustment_post") return {{"date", "2000-01-01"}, {"note", ""}, {"lines", Json::array()}};
  if (cmd == "journal_post") return {{"date", "2000-01-01"}, {"memo", ""}, {"lines", Json::array()}};
  if (cmd == "opening_post")
    return {{"opening", {{"date", "2000-01-01"}, {"accounts", {{{"account_id", 1}, {"debit", 0}, {"credit", 0}}}}}}};
  if (cmd == "open_invoices" || cmd == "open_payments") return {{"partyId", 999}};
  if (cmd == "doc_void") return {{"id", 999}, {"date", "2000-01-01"}, {"reason", "x"}};
  if (cmd == "balance_sheet" || cmd == "fin_notes") return {{"asOf", "2024-01-31"}};
  if (cmd == "dashboard") return {{"to", "2024-01-31"}};
  if (cmd == "cash_flow" || cmd == "equity_changes") return {{"from", "2024-01-01"}, {"to", "2024-01-31"}};
  if (cmd == "vat_return" || cmd == "monthly_summary") return {{"year", 2024}};
  if (cmd == "account_ledger") return {{"id", 1}};
  if (cmd == "assets_register") return {{"asOf", "2000-01-31"}};
  if (cmd == "assets_schedule") return {{"year", 2000}};
  if (cmd == "asset_save")
    return {{"id", 999}, {"asset", {{"name", "x"}, {"acquired", "2000-01-01"}, {"cost", 100}, {"life_months", 12}}}};
  if (cmd == "depreciation_post") return {{"through", "2000-01"}};
  if (cmd == "asset_dispose") return {{"disposal", {{"asset_id", 999}, {"date", "2000-01-01"}}}};
  if (cmd == "set_dep_same_month") return {{"same", true}};
  if (cmd == "export_xlsx") return {{"spec", {{"title", "x"}, {"columns", Json::array()}, {"rows", Json::array()}}}};
  if (cmd == "employee_save") return {{"id", 999}, {"employee", {{"name", "x"}, {"basic", 0}}}};
  if (cmd == "employee_statement") return {{"id", 999}};
  if (cmd == "employee_tx")
    return {{"t", {{"kind", "advance"}, {"employee_id", 999}, {"date", "2024-01-01"}, {"amount", 100}}}};
  if (cmd == "payroll_draft") return {{"month", "2024-01"}};
  if (cmd == "payroll_compute" || cmd == "payroll_post") return {{"month", "2024-01"}, {"lines", Json::array()}};
  // Read from the file of the import session, which has nothing to add.
  if (cmd == "import_list_preview" || cmd == "import_list_apply") return {{"kind", "customers"}};
  if (cmd == "set_payroll_settings")  // refused by its rules, after the check
    return {{"settings",
             {{"employee_ins_bp", -1}, {"employer_ins_bp", 0}, {"limits", Json::array()}, {"martyrs_bp", 0},
              {"exemption", 0}, {"brackets", Json::array()}, {"phase_out", Json::array()}}}};
  // Those whose code follows from an argument, in one form each.
  if (cmd == "trade_post")
    return {{"doc", {{"kind", "sale"}, {"date", "2024-01-01"}, {"payment", "cash"}, {"lines", Json::array()}}}};
  // For trade_post, voucher_post, party_save and allocate, all_cases() uses the variants of
  // by_argument(), since one object can't show each code they may need: `expense` asks for
  // `treasury`, while `customer_receipt` would ask for `receipts`.
  if (cmd == "voucher_post")
    return {{"voucher", {{"vtype", "expense"}, {"date", "2024-01-01"}, {"amount", 100}}}};
  // A null id would ask for a new party; 999 asks for a change to a missing one, with a blank name
  // besides.
  if (cmd == "party_save") return {{"kind", "customer"}, {"id", 999}, {"party", {{"name", " "}}}};
  if (cmd == "allocate") return {{"paymentId", 999}, {"invoiceId", 999}, {"amount", 0}};
  // An unlisted name isn't reported here. If its command has required keys, the reader answers
  // with a missing-key error.
  return Json::object();
}
