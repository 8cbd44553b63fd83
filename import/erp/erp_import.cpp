/*
 * Fills empty books from a workbook: settings, accounts, parties, items and, when both their
 * sheets exist, employees; then opening balances, documents, and last fixed assets with their
 * depreciation. The master steps fill ErpNames, which later steps use to turn names and codes into
 * ids, and gather balances in one Opening that is posted once. A refused master row ends the
 * import with an error, while a refused opening document, document or asset is written to
 * ErpReport and the work goes on. One ErpRecords is passed through all the steps, so its limits
 * cover the whole import. The order of the steps matters, since links need the account codes and
 * depreciation needs the dates of the posted documents.
 */
#include "import/erp/erp_import.h"

#include <algorithm>
#include <cstdio>

#include "import/book.h"
#include "import/conversions.h"
#include "import/erp/erp_documents.h"
#include "import/erp/erp_layout.h"
#include "import/erp/erp_names.h"
#include "import/saturating.h"
#include "import/scratch_books.h"
#include "ledger/assets/depreciation.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/master/accounts.h"
#include "ledger/master/employees.h"
#include "ledger/master/items.h"
#include "ledger/master/name_rules.h"
#include "ledger/master/parties.h"
#include "ledger/payroll/payroll_settings.h"
#include "ledger/posting/opening_balances.h"

namespace {

bool has_sheet(const Workbook& book, std::string_view name) {
  return std::ranges::find(book.sheet_names, name) != book.sheet_names.end();
}

// "<what> <name>: <the ledger's text>", the stop on a refused master row;
// the name quoted short and without hidden controls, since it may be the
// very fault.
LedgerError refused(std::string_view what, std::string_view name, const LedgerError& e) {
  return error_from_text(std::string(what) + " " + name_quoted(name) + ": " + error_text(e));
}

// Turns a blank cell into an absent value, so a party without a phone or address does not get an
// empty text for it.
std::optional<std::string> optional_text(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The width counts a minus sign: 987 gives 0987 and -5 gives -005. The buffer has room for any
// long long.
std::string four_digits(long long year) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04lld", year);
  return buf;
}

// Gives 2024-02 for 2024-03 and 2023-12 for 2024-01. A month part that is missing or not two
// digits counts as January, so the result is December of the year before.
std::string month_before(std::string_view month) {
  const std::string_view y = month.substr(0, 4);
  const std::string_view m = month.size() >= 7 ? month.substr(5, 2) : std::string_view{};
  long long year = 0;
  for (char ch : y) year = ch >= '0' && ch <= '9' ? year * 10 + (ch - '0') : year;
  const bool digits = m.size() == 2 && m[0] >= '0' && m[0] <= '9' && m[1] >= '0' && m[1] <= '9';
  const int mm = digits ? (m[0] - '0') * 10 + (m[1] - '0') : 1;
  if (mm <= 1) return four_digits(year - 1) + "-12";
  // Two digits and the terminator fit, because mm lies between 2 and 99 here.
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02d", mm - 1);
  return std::string(y) + "-" + buf;
}

// The settings cell of a link, when it holds a code of the chart sheet.
Status link(Conn& c, const Grid& settings, const ErpNames& names, const ErpLink& l) {
  // A code that is blank or not in the chart sheet is no error: the setting keeps the value it
  // had. The chart step must have run before, as it fills names.codes. What is stored is the code,
  // not the account id.
  const std::string code = cell_text(col_index(settings, l.row, erp_settings::column));
  if (!erp_lookup(names.codes, code)) return {};
  return settings_set(c, l.key, code);
}

Status links(Conn& c, const Grid& settings, const ErpNames& names, std::span<const ErpLink> list) {
  for (const ErpLink& l : list) TRYV(link(c, settings, names, l));
  return {};
}

// ---- The steps -----------------------------------------------------------

// The settings sheet as far as the layout reads it (its first rows, up to
// column B): the import holds it from the first step to the last, and a sheet
// of two million cells there would be held all along.
Grid settings_part(const Grid& g) {
  Grid out;
  for (std::size_t r = 0; r < std::min<std::size_t>(g.size(), kErpSettingsRows); ++r) {
    const Grid::Row row = g[r];
    // The count is capped at the row's own length, so a row with a single cell is taken as it is.
    out.push_back(GridRow(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(row.size(), 2))));
  }
  return out;
}

// The start date, the VAT rate and the company name; returns the start.
Result<std::string> company_settings(Conn& c, const Grid& settings) {
  // The start date and the VAT rate are both checked before the first setting is written, so a
  // refusal of either leaves the settings untouched.
  const std::string_view col = erp_settings::column;
  auto start = erp_date(col_index(settings, erp_settings::start, col));
  if (!start) return invalid(erp_date_refusal(erp_sheet::settings, erp_settings::start));
  auto vat = erp_vat_bp(col_index(settings, erp_settings::vat, col));
  if (!vat) return invalid(kVatRefusal);
  TRYV(settings_set(c, "vat_bp", integer_format(*vat)));
  TRYV(settings_set(c, "company_name", cell_text(col_index(settings, erp_settings::company, col))));
  return *start;
}

// Gives each code in the sheet an account id and gathers the opening balances. An account already
// in the books under that code is used as it stands, and the sheet's name, type and category for
// it are not read. A code repeated further down finds the account of its first row and adds a
// further opening line to it.
Status chart(Conn& c, const Grid& g, ErpNames& names, Opening& opening, ErpRecords& records) {
  namespace col = erp_chart;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string code = cell_text(col_index(g, r, col::code));
    if (code.empty()) continue;
    TRYV(records.take(erp_sheet::accounts, code.size()));
    std::int64_t id = 0;
    auto found = account_id_by_code(c, code);
    if (found) {
      id = *found;
    } else if (found.error().kind == LedgerError::Kind::NotFound) {
      // Reached only when the code is not in the books; any other lookup error ends the import
      // below.
      const std::string category = cell_text(col_index(g, r, col::category));
      NewAccount a;
      a.code = code;
      a.name = cell_text(col_index(g, r, col::name));
      a.type = std::string(account_type_from_label(cell_text(col_index(g, r, col::type))));
      // Cash accounts are recognised by their category text, not by their type.
      a.is_cash = category == kCashCategory;
      a.category = category;
      auto inserted = account_insert(c, a);
      if (!inserted) return fail(refused("الحساب", code, inserted.error()));
      id = *inserted;
    } else {
      return fail(found.error());
    }
    names.codes.emplace(code, id);
    const Money debit = erp_money(col_index(g, r, col::debit));
    const Money credit = erp_money(col_index(g, r, col::credit));
    // One side is enough for an opening line; a row with zero on both sides adds none.
    if (debit != 0 || credit != 0) opening.accounts.push_back(OpeningAccount{id, debit, credit});
  }
  return {};
}

// Creates one party per named row and returns how many. The first refusal ends the import, so the
// count covers the whole sheet whenever it is returned.
Result<std::int64_t> customers(Conn& c, const Grid& g, ErpNames& names, std::vector<OpeningParty>& balances,
                               ErpRecords& records) {
  namespace col = erp_customers;
  std::int64_t created = 0;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string name = cell_text(col_index(g, r, col::name));
    if (name.empty()) continue;
    // The name alone is charged, since it is the text that stays in the name map; phone and
    // address live no longer than the row.
    TRYV(records.take(erp_sheet::customers, name.size()));
    NewParty p;
    p.name = name;
    p.phone = optional_text(cell_text(col_index(g, r, col::phone)));
    p.address = optional_text(cell_text(col_index(g, r, col::address)));
    p.credit_limit = erp_money(col_index(g, r, col::credit_limit));
    auto id = party_create(c, PartyKind::Customer, p);
    if (!id) return fail(refused("العميل", name, id.error()));
    ++created;
    names.customers.emplace(name, *id);
    const Money balance = erp_money(col_index(g, r, col::balance));
    // Negative balances are carried as well; only zero is left out.
    if (balance != 0) balances.push_back(OpeningParty{*id, balance});
  }
  return created;
}

// Works as customers does, but reads no credit limit. The balances go to a list the caller
// supplies and later appends to those of the customers.
Result<std::int64_t> suppliers(Conn& c, const Grid& g, ErpNames& names, std::vector<OpeningParty>& balances,
                               ErpRecords& records) {
  namespace col = erp_suppliers;
  std::int64_t created = 0;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string name = cell_text(col_index(g, r, col::name));
    if (name.empty()) continue;
    TRYV(records.take(erp_sheet::suppliers, name.size()));
    NewParty p;
    p.name = name;
    p.phone = optional_text(cell_text(col_index(g, r, col::phone)));
    p.address = optional_text(cell_text(col_index(g, r, col::address)));
    auto id = party_create(c, PartyKind::Supplier, p);
    if (!id) return fail(refused("المورد", name, id.error()));
    ++created;
    names.suppliers.emplace(name, *id);
    const Money balance = erp_money(col_index(g, r, col::balance));
    if (balance != 0) balances.push_back(OpeningParty{*id, balance});
  }
  return created;
}

Result<std::int64_t> items(Conn& c, const Grid& g, ErpNames& names, Opening& opening, ErpRecords& records) {
  namespace col = erp_items;
  std::int64_t created = 0;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string name = cell_text(col_index(g, r, col::name));
    if (name.empty()) continue;
    TRYV(records.take(erp_sheet::items, name.size()));
    NewItem it;
    it.name = name;
    it.unit = cell_text(col_index(g, r, col::unit));
    it.sale_price = erp_money(col_index(g, r, col::sale_price));
    it.reorder_milli = erp_qty(col_index(g, r, col::reorder));
    // The sheet has no say in this: imported items are all stock items.
    it.is_service = false;
    auto id = item_create(c, it);
    if (!id) return fail(refused("الصنف", name, id.error()));
    ++created;
    names.items.emplace(name, *id);
    const std::int64_t qty = erp_qty(col_index(g, r, col::qty));
    // A zero or negative quantity adds no opening stock, and the unit cost in that row is then not
    // read. The item itself has already been created.
    if (qty >= 1) opening.items.push_back(OpeningItem{*id, qty, erp_money(col_index(g, r, col::unit_cost))});
  }
  return created;
}

// The hiring date: empty when the cell holds nothing, no day (0 or less) or
// a word, since an employee needs none; only a number past every date stops.
Result<std::string> hiring_date(const Cell& cell, std::uint64_t row) {
  // A blank cell, a 0 and a word all give an empty date, and the employee is created without one.
  // A positive number that erp_date refuses gives an error naming the row, and that ends the whole
  // import.
  if (auto d = erp_date(cell)) return *d;
  const std::string text = cell_text(cell);
  const bool word = cell.kind == Cell::Kind::Text && !text.empty() && !parse_number(text);
  if (word || cell_number(cell) <= 0) return std::string();
  return invalid(erp_date_refusal(erp_sheet::employees, row));
}

Status employees(Conn& c, const Grid& settings, const Grid& g, ErpNames& names, Opening& opening,
                 ErpRecords& records) {
  // The links are written before the payroll settings are loaded, so the save below cannot put
  // back values older than the links. Apart from the two insurance rates, the loaded settings are
  // saved unchanged.
  TRYV(links(c, settings, names, erp_payroll_links()));
  PayrollSettings ps = TRY(payroll_settings_load(c));
  ps.employee_ins_bp = erp_rate(col_index(settings, erp_settings::emp_ins, erp_settings::column));
  ps.employer_ins_bp = erp_rate(col_index(settings, erp_settings::employer_ins, erp_settings::column));
  TRYV(payroll_settings_save(c, ps));

  namespace col = erp_employees;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string name = cell_text(col_index(g, r, col::name));
    if (name.empty()) continue;
    TRYV(records.take(erp_sheet::employees, name.size()));
    NewEmployee e;
    e.name = name;
    e.job = cell_text(col_index(g, r, col::job));
    e.hired = TRY(hiring_date(col_index(g, r, col::hired), r));
    e.basic = erp_money(col_index(g, r, col::basic));
    e.allowances = erp_money(col_index(g, r, col::allowances));
    // No column is read for the insured wage; it equals the basic wage.
    e.insured_wage = e.basic;
    e.active = true;
    auto id = employee_create(c, e);
    if (!id) return fail(refused("الموظف", name, id.error()));
    names.employees.emplace(name, *id);
    const Money advance = erp_money(col_index(g, r, col::advance));
    const Money salary_due = erp_money(col_index(g, r, col::salary_due));
    // The salary due stands before the advance in OpeningEmployee, the reverse of the order in
    // which they are read here. Either one is enough for an opening line.
    if (advance != 0 || salary_due != 0) opening.employees.push_back(OpeningEmployee{*id, salary_due, advance});
  }
  return {};
}

// Creates the assets and then posts their depreciation. Unlike a master row, an asset with an
// unreadable date or one the ledger refuses becomes a failed line and the next row is read. A
// failure to write a setting, or passing the record limits, still ends the import.
Status fixed_assets(Conn& c, const Grid& settings, const Grid& g, const ErpNames& names, std::string_view start,
                    ErpRecords& records, ErpReport& report) {
  const std::string rule = cell_text(col_index(settings, erp_settings::dep_rule, erp_settings::column));
  // Any text but the next-month rule, a blank included, stores 1.
  TRYV(settings_set(c, "dep_same_month", rule == erp_settings::dep_next_month ? "0" : "1"));
  TRYV(links(c, settings, names, erp_asset_links()));

  namespace col = erp_assets;
  for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
    const std::string name = cell_text(col_index(g, r, col::name));
    // A row without a positive cost is passed over before it counts as a record, and it adds no
    // report line.
    if (name.empty() || !(cell_number(col_index(g, r, col::cost)) > 0)) continue;
    TRYV(records.take(erp_sheet::fixed_assets, name.size()));
    const std::string label = cell_text(col_index(g, r, col::label));
    auto acquired = erp_date(col_index(g, r, col::acquired));
    if (!acquired) {
      report.failed.push_back("أصل " + label + " (" + name + "): " + std::string(kDateNotUnderstood));
      continue;
    }
    NewAsset a;
    a.name = name;
    a.category = cell_text(col_index(g, r, col::category));
    a.acquired = *acquired;
    a.cost = erp_money(col_index(g, r, col::cost));
    a.salvage = erp_money(col_index(g, r, col::salvage));
    // The sheet gives the life in years and the ledger takes months: 5 years become 60. The
    // scaling saturates, so a huge number ends at a limit instead of overflowing.
    a.life_months = saturating_scale(cell_number(col_index(g, r, col::life_years)), 12);
    auto id = asset_create(c, a);
    if (id) ++report.assets;
    else report.failed.push_back("أصل " + label + " (" + name + "): " + error_text(id.error()));
  }
  // The count holds the assets created above. With none there is nothing to depreciate, and the
  // date query is not run.
  if (report.assets == 0) return {};

  auto last = TRY(last_doc_date(c));
  // Without a document other than the opening one there is no month to depreciate up to, so the
  // assets stay as they were created.
  if (!last) return {};
  const std::string month = depreciation_limit_month(start, *last);
  auto posted = depreciation_post_through(c, month);
  // A refusal here leaves the created assets in place and adds one failed line naming the month.
  if (posted) report.depreciation_docs = static_cast<std::int64_t>(posted->size());
  else report.failed.push_back("الإهلاك لحد " + month + ": " + error_text(posted.error()));
  return {};
}

}  // namespace

Result<std::optional<std::string>> last_doc_date(Conn& c) {
  // Over no rows, max gives NULL, so the result is empty when the books hold nothing but an
  // opening document.
  return sql_opt_text(c, "SELECT max(date) FROM docs WHERE kind <> 'opening'");
}

// Gives the month of the last document, but no later than the twelfth month from the start. With a
// start of 2024-04-01 the limit is 2025-04-01: a last date of 2024-09-10 gives 2024-09, while
// 2025-04-01 or later gives 2025-03.
std::string depreciation_limit_month(std::string_view start, std::string_view last) {
  // The year is the start's first four characters: an optional sign, then digits.
  const std::string_view y = start.substr(0, 4);
  long long year = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < y.size() && (y[i] == '+' || y[i] == '-')) negative = y[i++] == '-';
  bool digits = i < y.size();
  for (std::size_t k = i; k < y.size(); ++k) digits = digits && y[k] >= '0' && y[k] <= '9';
  // A year part that is not all digits leaves the year at 0, which makes the limit fall in year
  // 0001.
  if (digits)
    for (; i < y.size(); ++i) year = year * 10 + (y[i] - '0');
  if (negative) year = -year;
  // The rest of the start date is kept as it is, so 2024-02-29 gives 2025-02-29. That is no
  // calendar day, but the dates are compared as text and it still falls between 2025-02-28 and
  // 2025-03-01.
  const std::string limit = four_digits(year + 1) + std::string(start.size() > 4 ? start.substr(4) : "");
  if (last < limit) return std::string(last.substr(0, 7));
  return month_before(std::string_view(limit).substr(0, 7));
}

Result<ErpReport> erp_import(Conn& c, const Workbook& book) {
  // Each sheet is read where its step begins and let go where it ends, so
  // that the import holds one sheet's grid at a time, never all of them.
  const Grid settings = settings_part(TRY(sheet_grid(book, erp_sheet::settings)));
  // A master sheet that is not there is told before anything else.
  for (std::string_view name : {erp_sheet::accounts, erp_sheet::customers, erp_sheet::suppliers, erp_sheet::items})
    if (!has_sheet(book, name)) return invalid(sheet_missing_text(name));
  // Checked before the first write, since the steps below create master rows and would mix them
  // with those already there.
  if (TRY(books_content_count(c)) > 0) return invalid(kErpScratchNotEmpty);
  // One of the two sheets alone is not enough: then neither is read, and employee movements on the
  // voucher sheets are listed as skipped.
  const bool with_employees = has_sheet(book, erp_sheet::employees) && has_sheet(book, erp_sheet::payroll);

  ErpReport report;
  ErpNames names;
  ErpRecords records;
  // Filled by the chart, party, item and employee steps and posted once they are all done, so that
  // opening balances form a single document.
  Opening opening;
  std::vector<OpeningParty> supplier_balances;

  report.start = TRY(company_settings(c, settings));
  opening.date = report.start;
  TRYV(chart(c, TRY(sheet_grid(book, erp_sheet::accounts)), names, opening, records));
  // Counts the codes taken from the sheet, including those whose account was already in the books.
  report.accounts = static_cast<std::int64_t>(names.codes.size());
  report.customers =
      TRY(customers(c, TRY(sheet_grid(book, erp_sheet::customers)), names, opening.parties, records));
  report.suppliers =
      TRY(suppliers(c, TRY(sheet_grid(book, erp_sheet::suppliers)), names, supplier_balances, records));
  opening.parties.insert(opening.parties.end(), supplier_balances.begin(), supplier_balances.end());
  report.items = TRY(items(c, TRY(sheet_grid(book, erp_sheet::items)), names, opening, records));
  // Must follow the chart step, because a link is set only for a code found in names.codes.
  TRYV(links(c, settings, names, erp_equity_links()));
  if (with_employees)
    TRYV(employees(c, settings, TRY(sheet_grid(book, erp_sheet::employees)), names, opening, records));

  // A refusal does not end the import: its text goes to opening_error and the documents are posted
  // without opening balances behind them.
  if (auto posted = opening_doc_post(c, opening); !posted) report.opening_error = error_text(posted.error());

  // Comes before the asset step, which takes the last month to depreciate from the dates of the
  // documents posted here.
  TRYV(erp_documents_post(c, book, names, with_employees, records, report));
  if (has_sheet(book, erp_sheet::fixed_assets))
    TRYV(fixed_assets(c, settings, TRY(sheet_grid(book, erp_sheet::fixed_assets)), names, report.start, records,
                      report));

  report.company = cell_text(col_index(settings, erp_settings::company, erp_settings::column));
  return report;
}
