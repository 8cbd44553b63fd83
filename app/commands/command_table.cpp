// Every command of the program, its permission and its handler. A command
// whose work is not built yet has cmd_pending as its handler.
#include <algorithm>
#include <array>

#include "app/commands/access_commands.h"
#include "app/commands/account_ledger.h"
#include "app/commands/asset_commands.h"
#include "app/commands/backup_commands.h"
#include "app/commands/company_commands.h"
#include "app/commands/dashboard_command.h"
#include "app/commands/doc_view.h"
#include "app/commands/docs_list.h"
#include "app/commands/employee_commands.h"
#include "app/commands/erp_import_commands.h"
#include "app/commands/import_session_commands.h"
#include "app/commands/list_import_commands.h"
#include "app/commands/master_commands.h"
#include "app/commands/messaging_commands.h"
#include "app/commands/open_items.h"
#include "app/commands/party_statement.h"
#include "app/commands/payroll_commands.h"
#include "app/commands/pending_commands.h"
#include "app/commands/posting_commands.h"
#include "app/commands/report_commands.h"
#include "app/commands/session_commands.h"
#include "app/commands/user_commands.h"
#include "app/dispatch/dispatch.h"
#include "app/export/export_command.h"

namespace {

using P = Permission;
using K = Access::Kind;

// The kind is None and the code list is empty. The table gives this to session, login and logout
// alone, which have to work before anyone has signed in.
Access none() { return {K::None, {}}; }
// The kind is Codes with an empty list, so the entry names no permission of its own. It is still a
// different value from none(): the kind tells the two apart, and swapping them would change who
// may run commands such as info or docs_list.
Access signed_in() { return {K::Codes, {}}; }
// The list is taken by value and moved into the Access, so it is not copied again here. Keep at
// least one code in it: any_of({}) gives the same value as signed_in(), and the entry would then
// name no permission.
Access any_of(std::vector<Permission> codes) { return {K::Codes, std::move(codes)}; }
// Same shape as any_of, but the kind says that the arguments of the call decide which of the
// listed codes counts. Listing the two codes of party_save under any_of would lose that
// distinction.
Access by_argument(std::vector<Permission> codes) { return {K::ByArgument, std::move(codes)}; }

// The vector is static inside the function, so it is built on the first call, whichever source
// file makes it, and then lives until the program ends. It is const and never grows, which keeps
// the pointers from command_find and the span from command_table valid after they are handed out.
const std::vector<CommandDef>& table() {
  // Each row fills a CommandDef by position: the name, the access, then the handler. Nothing here
  // checks that the names differ. The lookup takes the first match, so it would never reach a
  // second row with the same name.
  static const std::vector<CommandDef> t{
      // sessions and users
      {"session", none(), cmd_session},
      {"login", none(), cmd_login},
      {"logout", none(), cmd_logout},
      {"users_list", any_of({P::admin}), cmd_users_list},
      {"user_create", any_of({P::admin}), cmd_user_create},
      {"user_update", any_of({P::admin}), cmd_user_update},
      {"user_password", any_of({P::admin}), cmd_user_password},
      // company, settings and the period lock
      {"info", signed_in(), cmd_info},
      {"set_company", any_of({P::admin}), cmd_set_company},
      {"lock_period", any_of({P::admin}), cmd_lock_period},
      // master data
      {"accounts", signed_in(), cmd_accounts},
      {"account_create", any_of({P::journals}), cmd_account_create},
      {"parties_search", signed_in(), cmd_parties_search},
      {"party_get", signed_in(), cmd_party_get},
      // sales for a customer, purchases for a supplier (the stored kind on update)
      {"party_save", by_argument({P::sales, P::purchases}), cmd_party_save},
      {"party_balances", any_of({P::sales, P::purchases, P::receipts, P::treasury, P::reports}), cmd_party_balances},
      {"party_statement", any_of({P::reports}), cmd_party_statement},
      {"items", signed_in(), cmd_items},
      {"items_search", signed_in(), cmd_items_search},
      {"item_save", any_of({P::inventory}), cmd_item_save},
      // documents
      {"docs_list", signed_in(), cmd_docs_list},
      {"doc_get", signed_in(), cmd_doc_get},
      {"trade_post", by_argument({P::sales, P::purchases}), cmd_trade_post},
      {"voucher_post", by_argument({P::receipts, P::treasury}), cmd_voucher_post},
      {"adjustment_post", any_of({P::inventory}), cmd_adjustment_post},
      {"journal_post", any_of({P::journals}), cmd_journal_post},
      {"opening_post", any_of({P::journals}), cmd_opening_post},
      {"doc_void", any_of({P::voiding}), cmd_doc_void},
      {"open_invoices", signed_in(), cmd_open_invoices},
      {"open_payments", signed_in(), cmd_open_payments},
      {"returnable_lines", signed_in(), cmd_returnable_lines},
      {"allocate", any_of({P::receipts, P::treasury}), cmd_allocate},
      // backups and messaging; the last two ask for a signed-in user while users exist
      {"backups_list", any_of({P::admin}), cmd_backups_list},
      {"backup_now", any_of({P::admin}), cmd_backup_now},
      {"backup_restore", any_of({P::admin}), cmd_backup_restore},
      {"backups_folder", signed_in(), cmd_backups_folder},
      {"open_whatsapp", signed_in(), cmd_open_whatsapp},
      // reports
      {"trial_balance", any_of({P::reports}), cmd_trial_balance},
      {"vat_summary", any_of({P::reports}), cmd_vat_summary},
      {"integrity_checks", any_of({P::reports}), cmd_integrity_checks},
      {"income_statement", any_of({P::reports}), cmd_income_statement},
      {"dashboard", any_of({P::reports}), cmd_dashboard},
      {"balance_sheet", any_of({P::reports}), cmd_balance_sheet},
      {"cash_flow", any_of({P::reports}), cmd_cash_flow},
      {"equity_changes", any_of({P::reports}), cmd_equity_changes},
      {"fin_notes", any_of({P::reports}), cmd_fin_notes},
      {"vat_return", any_of({P::reports}), cmd_vat_return},
      {"monthly_summary", any_of({P::reports}), cmd_monthly_summary},
      {"account_ledger", any_of({P::reports}), cmd_account_ledger},
      {"stock_report", any_of({P::reports, P::inventory}), cmd_stock_report},
      // fixed assets
      {"assets_register", any_of({P::journals, P::reports}), cmd_assets_register},
      {"assets_schedule", any_of({P::journals, P::reports}), cmd_assets_schedule},
      {"asset_save", any_of({P::journals}), cmd_asset_save},
      {"depreciation_post", any_of({P::journals}), cmd_depreciation_post},
      {"asset_dispose", any_of({P::journals}), cmd_asset_dispose},
      {"set_dep_same_month", any_of({P::admin}), cmd_set_dep_same_month},
      // payroll
      {"employees_list", any_of({P::journals, P::treasury, P::reports}), cmd_employees_list},
      {"employee_save", any_of({P::journals}), cmd_employee_save},
      {"employee_statement", any_of({P::journals, P::treasury, P::reports}), cmd_employee_statement},
      {"employee_tx", any_of({P::treasury}), cmd_employee_tx},
      {"payroll_draft", any_of({P::journals}), cmd_payroll_draft},
      {"payroll_compute", any_of({P::journals}), cmd_payroll_compute},
      {"payroll_post", any_of({P::journals}), cmd_payroll_post},
      {"payslips", any_of({P::journals, P::reports}), cmd_payslips},
      {"payroll_settings", signed_in(), cmd_payroll_settings},
      {"set_payroll_settings", any_of({P::admin}), cmd_set_payroll_settings},
      // export
      {"export_xlsx", signed_in(), cmd_export_xlsx},
      // imports; the two close commands ask for a signed-in user while users exist
      {"import_open", any_of({P::admin}), cmd_import_open},
      {"import_list_preview", any_of({P::admin}), cmd_import_list_preview},
      {"import_list_apply", any_of({P::admin}), cmd_import_list_apply},
      {"import_erp_preview", any_of({P::admin}), cmd_import_erp_preview},
      {"import_erp_apply", any_of({P::admin}), cmd_import_erp_apply},
      {"import_close", signed_in(), cmd_import_close},
      {"import_access_open", any_of({P::admin}), cmd_import_access_open},
      {"import_access_preview", any_of({P::admin}), cmd_import_access_preview},
      {"import_access_apply", any_of({P::admin}), cmd_import_access_apply},
      {"import_access_close", signed_in(), cmd_import_access_close},
  };
  return t;
}

}  // namespace

// The vector turns into a span without a copy: the caller sees the rows themselves, in the order
// written above, and cannot change them through it.
std::span<const CommandDef> command_table() { return table(); }

// The answer is null for a name that has no row, so a caller has to test it before use. Names are
// compared whole and by case: info is found, Info is not.
const CommandDef* command_find(std::string_view name) {
  // This has to be a reference. With a plain auto it would be a local copy, and the returned
  // pointer would dangle as soon as the function ends.
  const auto& t = table();
  // A plain scan from the top: a lookup of info passes seven rows and stops at the eighth.
  auto it = std::find_if(t.begin(), t.end(), [&](const CommandDef& d) { return d.name == name; });
  // The end iterator must not be dereferenced, so it is tested first; otherwise &*it turns the
  // iterator into a pointer to the row in the table.
  return it == t.end() ? nullptr : &*it;
}
