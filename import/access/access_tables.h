#pragma once
// The tables of the old shop program: which the file must have, which it may
// lack, the order they are read in, and the building of AccessData from the
// tables the helper program read.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/access/access_data.h"
#include "import/access/odbc_table.h"

inline constexpr std::array<std::string_view, 4> kAccessRequiredTables = {"Customers", "SalesInvoices",
                                                                          "SalesInvoiceLines", "Payments"};
inline constexpr std::array<std::string_view, 6> kAccessOptionalTables = {
    "AppSettings", "Suppliers", "Items", "PurchaseInvoices", "PurchaseInvoiceLines", "PaymentAllocations"};
// The order the tables are read in.
inline constexpr std::array<std::string_view, 10> kAccessReadOrder = {
    "AppSettings",       "Customers",  "Suppliers",         "Items",    "SalesInvoices", "PurchaseInvoices",
    "SalesInvoiceLines", "PurchaseInvoiceLines", "Payments", "PaymentAllocations"};

// True when `names` holds `table`, ASCII case ignored.
bool has_table(const std::vector<std::string>& names, std::string_view table);
// The required tables not among the file's, in the required order.
std::vector<std::string> missing_tables(const std::vector<std::string>& names);

// A table read under one of the names above.
using NamedTable = std::pair<std::string, OdbcTable>;

// AccessData from the file's table names and the tables read (a table that
// was not read has no rows): the optional ones that are absent go to
// `missing`, rows without integer keys are dropped, and the masters and
// lines are sorted by their keys.
AccessData access_data_build(const std::vector<std::string>& names, const std::vector<NamedTable>& read);
