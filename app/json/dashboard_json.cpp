/*
 * Assembles the dashboard's single answer from figures that are already computed. The main
 * function writes the keys in their order and hands the nested parts to small helpers: one builds
 * the arrays, one the earlier period, one the payroll alerts. Nothing is sorted, filtered or
 * summed here, so a change of figures belongs in the code that fills DashboardData.
 */
#include "app/json/dashboard_json.h"

#include "app/json/invoice_status_json.h"
#include "app/json/json_opt.h"

namespace {

// Builds an array with one object per row, in the order of the vector. The caller's write function
// receives a fresh empty object and the row, and the order of its assignments sets the key order.
// Since out starts as an array, an empty vector gives [] and not null.
template <class Row, class Write>
OJson list(const std::vector<Row>& rows, Write write) {
  OJson out = OJson::array();
  for (const auto& r : rows) {
    OJson o = OJson::object();
    write(o, r);
    out.push_back(std::move(o));
  }
  return out;
}

OJson prev_to_json(const std::optional<PeriodFigures>& p) {
  // Without figures to compare with, the answer is null, not an object of zeros, and p must not be
  // dereferenced.
  if (!p) return nullptr;
  OJson o = OJson::object();
  o["from"] = p->from;
  o["to"] = p->to;
  o["net_sales"] = p->net_sales;
  o["gross_profit"] = p->gross_profit;
  o["net_profit"] = p->net_profit;
  return o;
}

OJson payroll_to_json(const PayrollAlerts& a) {
  OJson o = OJson::object();
  o["late_total"] = a.late_total;
  o["late_count"] = a.late_count;
  o["missing_month"] = json_opt(a.missing_month);
  return o;
}

}  // namespace

OJson dashboard_to_json(const DashboardData& d) {
  OJson o = OJson::object();
  o["to"] = d.to;
  o["net_sales"] = d.net_sales;
  o["gross_profit"] = d.gross_profit;
  o["net_profit"] = d.net_profit;
  o["prev"] = prev_to_json(d.prev);
  o["cash"] = d.cash;
  o["receivables"] = d.receivables;
  o["payables"] = d.payables;
  o["inventory"] = d.inventory;
  o["months"] = list(d.months, [](OJson& m, const MonthFigures& r) {
    m["month"] = r.month;
    m["net_sales"] = r.net_sales;
    m["gross_profit"] = r.gross_profit;
  });
  o["costs"] = list(d.costs, [](OJson& m, const CostShare& r) {
    m["name"] = r.name;
    m["amount"] = r.amount;
  });
  o["top_customers"] = list(d.top_customers, [](OJson& m, const TopCustomer& r) {
    m["id"] = r.id;
    m["name"] = r.name;
    m["net_sales"] = r.net_sales;
  });
  o["top_items"] = list(d.top_items, [](OJson& m, const TopItem& r) {
    m["id"] = r.id;
    m["name"] = r.name;
    m["unit"] = r.unit;
    m["qty_milli"] = r.qty_milli;
    m["net_sales"] = r.net_sales;
  });
  o["reorder"] = list(d.reorder, [](OJson& m, const ReorderItem& r) {
    m["id"] = r.id;
    m["name"] = r.name;
    m["on_hand_milli"] = r.on_hand_milli;
    m["reorder_milli"] = r.reorder_milli;
  });
  o["over_limit"] = list(d.over_limit, [](OJson& m, const OverLimitCustomer& r) {
    m["id"] = r.id;
    m["name"] = r.name;
    m["balance"] = r.balance;
    m["credit_limit"] = r.credit_limit;
  });
  o["unallocated_count"] = d.unallocated_count;
  o["unallocated_total"] = d.unallocated_total;
  o["recent"] = list(d.recent, [](OJson& m, const RecentSale& r) {
    m["id"] = r.id;
    m["number"] = r.number;
    m["date"] = r.date;
    m["party"] = json_opt(r.party);
    m["total"] = r.total;
    // Adds just the status entry to the row's own object, after total; the shared function keeps
    // the entry the same as in the invoice status object.
    invoice_status_to_json(m, r.status);
  });
  o["payroll"] = payroll_to_json(d.payroll);
  return o;
}
