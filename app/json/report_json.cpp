/*
 * Writes each report straight into one JSON text through a JsonOut, without building a tree of
 * values first. A function opens its container, writes keys and values in their final order,
 * closes what it opened and hands the text over with take(). Sections, labelled amounts and
 * integer arrays go through the entry writers of statement_json, which add a key and its value to
 * the object left open here. The figures are copied from the report structs; no total is computed
 * or checked on the way.
 */
#include "app/json/report_json.h"

#include "app/json/json_out.h"
#include "app/json/statement_json.h"

std::string trial_balance_to_json(const std::vector<TrialBalanceRow>& rows) {
  JsonOut out;
  out.begin_array();
  // The whole chain is one statement, which is why the loop has no braces; a second statement per
  // row would need them.
  for (const auto& r : rows)
    out.begin_object()
        .key("code").value(r.code)
        .key("name").value(r.name)
        .key("type").value(r.type)
        .key("opening_debit").value(r.opening_debit)
        .key("opening_credit").value(r.opening_credit)
        .key("debit").value(r.debit)
        .key("credit").value(r.credit)
        .key("balance").value(r.balance)
        .end_object();
  out.end_array();
  // Taken only after the array is closed, since the text before that is not complete JSON.
  return out.take();
}

std::string vat_summary_to_json(const VatSummary& s) {
  JsonOut out;
  // The output, input and net figures come ready in the struct and are not derived from the four
  // amounts before them.
  out.begin_object()
      .key("sales_vat").value(s.sales_vat)
      .key("sales_returns_vat").value(s.sales_returns_vat)
      .key("purchases_vat").value(s.purchases_vat)
      .key("purchase_returns_vat").value(s.purchase_returns_vat)
      .key("output").value(s.output)
      .key("input").value(s.input)
      .key("net").value(s.net)
      .end_object();
  return out.take();
}

std::string income_statement_to_json(const IncomeStatement& s) {
  JsonOut out;
  // The object stays open across the entry calls below, because each of them adds its key at this
  // level; it is closed just before take().
  out.begin_object();
  section_entry(out, "sales", s.sales);
  section_entry(out, "cost_of_sales", s.cost_of_sales);
  out.key("gross_profit").value(s.gross_profit);
  // A vector of sections becomes an array, [] when there are none, while sales and cost_of_sales
  // are each a single object.
  sections_entry(out, "expenses", s.expenses);
  out.key("total_expenses").value(s.total_expenses);
  out.key("operating_profit").value(s.operating_profit);
  sections_entry(out, "other_revenue", s.other_revenue);
  out.key("net_profit").value(s.net_profit);
  out.end_object();
  return out.take();
}

std::string balance_sheet_to_json(const BalanceSheet& s) {
  JsonOut out;
  out.begin_object().key("as_of").value(s.as_of);
  sections_entry(out, "assets", s.assets);
  out.key("total_assets").value(s.total_assets);
  sections_entry(out, "liabilities", s.liabilities);
  out.key("total_liabilities").value(s.total_liabilities);
  // Equity is one section, so it is written as an object, unlike the arrays of assets and
  // liabilities. The profit follows as a key of its own, outside that section.
  section_entry(out, "equity", s.equity);
  out.key("profit").value(s.profit);
  out.key("total_equity").value(s.total_equity);
  // A difference other than zero is passed on like any figure; it does not turn the answer into an
  // error.
  out.key("difference").value(s.difference);
  out.end_object();
  return out.take();
}

std::string cash_flow_to_json(const CashFlow& s) {
  JsonOut out;
  out.begin_object().key("from").value(s.from).key("to").value(s.to).key("net_profit").value(s.net_profit);
  labeled_amounts_entry(out, "adjustments", s.adjustments);
  labeled_amounts_entry(out, "working_capital", s.working_capital);
  out.key("operating").value(s.operating);
  // The list and the single figure sit in the same object, so they need different keys:
  // investing_lines for the pairs, investing for the amount. Financing follows the same pattern.
  labeled_amounts_entry(out, "investing_lines", s.investing_lines);
  out.key("investing").value(s.investing);
  labeled_amounts_entry(out, "financing_lines", s.financing_lines);
  out.key("financing").value(s.financing)
      .key("net_change").value(s.net_change)
      .key("cash_start").value(s.cash_start)
      .key("cash_end").value(s.cash_end)
      .key("cash_books").value(s.cash_books)
      .key("difference").value(s.difference)
      .end_object();
  return out.take();
}

std::string equity_changes_to_json(const EquityChanges& s) {
  JsonOut out;
  out.begin_object().key("from").value(s.from).key("to").value(s.to).key("columns").begin_array();
  // Inside an array a value is written without a key, so the columns come out as a plain list.
  for (const auto& c : s.columns) out.value(c);
  out.end_array().key("rows").begin_array();
  for (const auto& r : s.rows) {
    out.begin_object().key("label").value(r.label);
    // The values carry no column names, so position is their only link to the columns: with
    // columns ["a","b"], values [5,7] put 7 under "b". Reordering one list means reordering the
    // other.
    int_array_entry(out, "values", r.values);
    out.end_object();
  }
  out.end_array()
      .key("balance_sheet_total").value(s.balance_sheet_total)
      .key("difference").value(s.difference)
      .end_object();
  return out.take();
}

std::string fin_notes_to_json(const FinNotes& s) {
  JsonOut out;
  out.begin_object().key("as_of").value(s.as_of).key("policies").begin_array();
  for (const auto& p : s.policies) out.value(p);
  out.end_array().key("notes").begin_array();
  for (const auto& n : s.notes) {
    // The note's object is left open here so that its lines can be added before the total closes
    // it.
    out.begin_object().key("title").value(n.title);
    labeled_amounts_entry(out, "lines", n.lines);
    out.key("total_label").value(n.total_label).key("total").value(n.total).end_object();
  }
  out.end_array().end_object();
  return out.take();
}

std::string vat_return_to_json(const VatReturn& s) {
  JsonOut out;
  out.begin_object().key("year").value(s.year).key("months").begin_array();
  for (const auto& m : s.months)
    out.begin_object()
        .key("month").value(m.month)
        .key("sales").value(m.sales)
        .key("output").value(m.output)
        .key("purchases").value(m.purchases)
        .key("input").value(m.input)
        .key("net").value(m.net)
        .key("start").value(m.start)
        .key("paid").value(m.paid)
        .key("end").value(m.end)
        .end_object();
  // Written after the months array is closed, which makes the account a key of the outer object
  // and not of a month.
  out.end_array().key("vat_out_account").value(s.vat_out_account).end_object();
  return out.take();
}

std::string monthly_summary_to_json(const std::vector<MonthlySummaryRow>& rows) {
  JsonOut out;
  out.begin_array();
  for (const auto& r : rows)
    out.begin_object()
        .key("month").value(r.month)
        .key("sales").value(r.sales)
        .key("cost_of_sales").value(r.cost_of_sales)
        .key("gross_profit").value(r.gross_profit)
        .key("expenses").value(r.expenses)
        .key("other_revenue").value(r.other_revenue)
        .key("net_profit").value(r.net_profit)
        .key("purchases").value(r.purchases)
        .key("collections").value(r.collections)
        .key("payments").value(r.payments)
        .end_object();
  out.end_array();
  return out.take();
}

std::string stock_report_to_json(const std::vector<StockReportRow>& rows) {
  JsonOut out;
  out.begin_array();
  for (const auto& r : rows)
    out.begin_object()
        .key("item_id").value(r.item_id)
        .key("code").value(r.code)
        .key("name").value(r.name)
        .key("unit").value(r.unit)
        .key("opening_qty").value(r.opening_qty)
        .key("opening_value").value(r.opening_value)
        .key("in_qty").value(r.in_qty)
        .key("in_value").value(r.in_value)
        .key("out_qty").value(r.out_qty)
        .key("out_value").value(r.out_value)
        .key("closing_qty").value(r.closing_qty)
        .key("closing_value").value(r.closing_value)
        .key("reorder_milli").value(r.reorder_milli)
        .key("needs_reorder").value(r.needs_reorder)
        .end_object();
  out.end_array();
  return out.take();
}

std::string integrity_checks_to_json(const std::vector<CheckResult>& checks) {
  JsonOut out;
  out.begin_array();
  // Passed and failed checks are both written, so the reader must look at ok; the length of the
  // array says nothing about failures.
  for (const auto& c : checks)
    out.begin_object().key("name").value(c.name).key("ok").value(c.ok).key("detail").value(c.detail).end_object();
  out.end_array();
  return out.take();
}
