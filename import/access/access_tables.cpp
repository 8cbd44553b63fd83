/*
 * Converts the rows read from the old shop program's tables into AccessData. access_data_build
 * finds each table by name and hands it to a converter for its kind of record; where two tables
 * differ only in column names, they share a converter and pass those names in. A row without its
 * id is dropped, while other missing references stay as empty optionals. Nothing here fails: a
 * table that was not read gives an empty list, so access_read checks missing_tables before it
 * builds.
 */
#include "import/access/access_tables.h"

#include <algorithm>

#include "import/access/row_values.h"

namespace {

// Has static lifetime because table_of returns a reference to it.
const OdbcTable kEmpty;

// The first match wins, ASCII case ignored. The result may refer into `read`, which must outlive
// it.
const OdbcTable& table_of(const std::vector<NamedTable>& read, std::string_view name) {
  for (const auto& [n, t] : read) {
    if (ascii_iequal(n, name)) return t;
  }
  return kEmpty;
}

// No value counts as tracked, like the default in AccessItem. Access stores Yes as -1, hence that
// spelling; "True" is lowered and matches, while "0", "no" or "2" give false.
bool track_stock_of(const OdbcTable& t, const OdbcRow& r) {
  auto v = row_value(t, r, "TrackStock");
  if (!v) return true;
  std::string s(*v);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s == "1" || s == "-1" || s == "on" || s == "yes" || s == "true";
}

std::string upper_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The braces fill AccessParty in the order of its fields, where id comes last. Two swapped texts
// would still compile, so a change to the struct must be followed here.
std::vector<AccessParty> parties_of(const OdbcTable& t, std::string_view id_col, std::string_view name_col) {
  std::vector<AccessParty> out;
  for (const OdbcRow& r : t.rows) {
    auto id = row_int(t, r, id_col);
    if (!id) continue;
    out.push_back({row_text(t, r, name_col), row_text(t, r, "Phone"), row_text(t, r, "Address"), *id});
  }
  // Rows with the same id are all kept, in table order, because the sort is stable.
  std::ranges::stable_sort(out, {}, &AccessParty::id);
  return out;
}

std::vector<AccessItem> items_of(const OdbcTable& t) {
  std::vector<AccessItem> out;
  for (const OdbcRow& r : t.rows) {
    auto id = row_int(t, r, "ItemID");
    if (!id) continue;
    // Five numbers in a row share one type: cost, sale price, stock, reorder level, opening
    // quantity. Only their order tells them apart.
    out.push_back({row_text(t, r, "ItemName"), row_text(t, r, "ItemType"), row_text(t, r, "UnitName"), *id,
                   row_money(t, r, "CostPrice"), row_money(t, r, "SalePrice"), row_qty(t, r, "StockQty"),
                   row_qty(t, r, "ReorderLevel"), row_qty(t, r, "OpeningQty"), track_stock_of(t, r)});
  }
  std::ranges::stable_sort(out, {}, &AccessItem::id);
  return out;
}

// Not sorted: invoices keep the table's order. The net amount is taken as stored and not checked
// against total less discount.
std::vector<AccessInvoice> invoices_of(const OdbcTable& t, std::string_view id_col, std::string_view party_col,
                                       std::string_view date_col) {
  std::vector<AccessInvoice> out;
  for (const OdbcRow& r : t.rows) {
    auto id = row_int(t, r, id_col);
    if (!id) continue;
    out.push_back({row_int(t, r, party_col), row_text(t, r, "Notes"), row_date(t, r, date_col), *id,
                   row_money(t, r, "TotalAmount"), row_money(t, r, "DiscountAmt"), row_money(t, r, "NetAmount")});
  }
  return out;
}

// For purchases price_col is "UnitCost", so price and unit_cost then hold the same amount. A line
// without an item is kept with its description.
std::vector<AccessLine> lines_of(const OdbcTable& t, std::string_view doc_col, std::string_view price_col) {
  std::vector<AccessLine> out;
  for (const OdbcRow& r : t.rows) {
    auto line = row_int(t, r, "LineID");
    auto doc = row_int(t, r, doc_col);
    // Both numbers are needed, since together they are the sort key. The document itself is not
    // looked up, so a line of an invoice that does not exist stays in.
    if (!line || !doc) continue;
    out.push_back({row_int(t, r, "ItemID"), row_text(t, r, "ItemDesc"), *line, *doc, row_qty(t, r, "Qty"),
                   row_money(t, r, price_col), row_money(t, r, "UnitCost"), row_money(t, r, "LineTotal")});
  }
  // Brings the lines of one document together: (2,1), (1,2), (1,1) become (1,1), (1,2), (2,1).
  std::ranges::stable_sort(out, [](const AccessLine& a, const AccessLine& b) {
    return std::pair(a.doc_id, a.line_id) < std::pair(b.doc_id, b.line_id);
  });
  return out;
}

// Customer and supplier are read independently, so a payment may carry one, both or neither. The
// type is upper-cased, "refund" to "REFUND", so later comparisons need one spelling.
std::vector<AccessPayment> payments_of(const OdbcTable& t) {
  std::vector<AccessPayment> out;
  for (const OdbcRow& r : t.rows) {
    auto id = row_int(t, r, "PaymentID");
    if (!id) continue;
    out.push_back({row_int(t, r, "CustomerID"), row_int(t, r, "SupplierID"), upper_ascii(row_text(t, r, "PayType")),
                   row_text(t, r, "PayMethod"), row_text(t, r, "Notes"), row_date(t, r, "PaymentDate"), *id,
                   row_money(t, r, "Amount")});
  }
  return out;
}

// A row may name a payment, a sales invoice and a purchase invoice at once; all three are passed
// on as they stand.
std::vector<AccessAllocation> allocations_of(const OdbcTable& t) {
  std::vector<AccessAllocation> out;
  for (const OdbcRow& r : t.rows) {
    auto id = row_int(t, r, "AllocID");
    if (!id) continue;
    out.push_back({row_int(t, r, "PaymentID"), row_int(t, r, "SalesInvoiceID"), row_int(t, r, "PurchaseInvoiceID"),
                   row_date(t, r, "AllocDate"), *id, row_money(t, r, "Amount")});
  }
  return out;
}

}  // namespace

bool has_table(const std::vector<std::string>& names, std::string_view table) {
  return std::ranges::any_of(names, [&](const std::string& n) { return ascii_iequal(n, table); });
}

// Keeps the order of kAccessRequiredTables, which is also the order the user reads in the refusal.
// Empty means that the file has them all.
std::vector<std::string> missing_tables(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (std::string_view t : kAccessRequiredTables) {
    if (!has_table(names, t)) out.emplace_back(t);
  }
  return out;
}

// `names` decides what is listed as missing and `read` supplies the rows, so a table that is named
// but not read comes out empty without being listed.
AccessData access_data_build(const std::vector<std::string>& names, const std::vector<NamedTable>& read) {
  AccessData d;
  for (std::string_view t : kAccessOptionalTables) {
    if (!has_table(names, t)) d.missing.emplace_back(t);
  }
  // The shop's details come from the first row that names the shop, or from
  // the last row when none does.
  const OdbcTable& settings = table_of(read, "AppSettings");
  // Each row overwrites all three fields, so details of two rows never mix. With the rows ("",
  // "010"), ("Nour", "011"), ("X", "012") the second stays, as the test at the top stops the
  // third.
  for (const OdbcRow& r : settings.rows) {
    if (!d.shop_name.empty()) break;
    d.shop_name = row_text(settings, r, "ShopName");
    d.shop_phone = row_text(settings, r, "ShopPhone");
    d.shop_address = row_text(settings, r, "ShopAddress");
  }
  d.customers = parties_of(table_of(read, "Customers"), "CustomerID", "CustomerName");
  d.suppliers = parties_of(table_of(read, "Suppliers"), "SupplierID", "SupplierName");
  d.items = items_of(table_of(read, "Items"));
  d.sales = invoices_of(table_of(read, "SalesInvoices"), "InvoiceID", "CustomerID", "InvoiceDate");
  d.purchases = invoices_of(table_of(read, "PurchaseInvoices"), "PurchaseID", "SupplierID", "PurchaseDate");
  d.sales_lines = lines_of(table_of(read, "SalesInvoiceLines"), "InvoiceID", "UnitPrice");
  d.purchase_lines = lines_of(table_of(read, "PurchaseInvoiceLines"), "PurchaseID", "UnitCost");
  d.payments = payments_of(table_of(read, "Payments"));
  d.allocations = allocations_of(table_of(read, "PaymentAllocations"));
  return d;
}
