/*
 * Feeds hand-made table names and text cells to missing_tables and access_data_build and checks
 * what comes out, with no file or driver involved. The names decide which tables count as absent,
 * while the rows are given apart from them, so a test can name a table without supplying any rows
 * for it. The expectations pin the rules for keys, sorting, scaling of numbers, dates, flags and
 * the choice of the shop's row.
 */
#include "import/access/access_tables.h"

#include <gtest/gtest.h>

namespace {

// Cells follow the order of `columns`, and std::nullopt stands for a null cell, which differs from
// an empty text.
OdbcTable table(std::vector<std::string> columns, std::vector<OdbcRow> rows) { return {std::move(columns), std::move(rows)}; }

// With every name present nothing counts as missing, even when a test supplies rows for only one
// or two tables.
std::vector<std::string> all_tables() {
  std::vector<std::string> names;
  for (auto t : kAccessReadOrder) names.emplace_back(t);
  return names;
}

TEST(AccessTables, MissingRequiredTablesInTheirOrderWhateverTheCase) {
  EXPECT_EQ(missing_tables({"customers", "PAYMENTS", "Items"}),
            (std::vector<std::string>{"SalesInvoices", "SalesInvoiceLines"}));
  EXPECT_TRUE(missing_tables(all_tables()).empty());
  EXPECT_EQ(missing_tables({}).size(), 4u);
}

TEST(AccessTables, AbsentOptionalTablesReadEmptyAndAreNamed) {
  // Four required names, one of them in capitals, and four optional ones: only Suppliers and Items
  // are left to be reported, in the order of the optional list.
  std::vector<std::string> names = {"CUSTOMERS", "SalesInvoices", "SalesInvoiceLines", "Payments",
                                    "AppSettings", "PurchaseInvoices", "PurchaseInvoiceLines", "PaymentAllocations"};
  AccessData d = access_data_build(names, {});
  EXPECT_EQ(d.missing, (std::vector<std::string>{"Suppliers", "Items"}));
  EXPECT_TRUE(d.suppliers.empty());
  EXPECT_TRUE(d.items.empty());
  EXPECT_EQ(d.shop_name, "");
}

TEST(AccessTables, RowsWithoutIntegerKeysAreDroppedAndMastersSorted) {
  // An empty or a worded CustomerID is no key, so two of the five customers go, while "7.0" counts
  // as 7 and sorts ahead of both 9s. The spaces around the address are trimmed.
  std::vector<NamedTable> read = {
      {"Customers", table({"CustomerID", "CustomerName", "Phone", "Address"},
                          {{"9", "تسعة", std::nullopt, std::nullopt},
                           {"", "بدون رقم", std::nullopt, std::nullopt},
                           {"word", "كلمة", std::nullopt, std::nullopt},
                           {"7.0", "سبعة", "0100", " القاهرة "},
                           {"9", "تسعة تاني", std::nullopt, std::nullopt}})},
      {"SalesInvoiceLines", table({"LineID", "InvoiceID", "ItemID", "ItemDesc", "Qty", "UnitPrice", "UnitCost", "LineTotal"},
                                  {{"2", "5", "1", "ب", "1", "10", "7", "10"},
                                   {"1", "5", std::nullopt, "أ", "11.5", "28.07", "20.79", "322.805"},
                                   {"1", "3", "2", "ج", "1", "1", "1", "1"},
                                   {"x", "3", "2", "د", "1", "1", "1", "1"}})},
  };
  AccessData d = access_data_build(all_tables(), read);
  ASSERT_EQ(d.customers.size(), 3u);
  EXPECT_EQ(d.customers[0], (AccessParty{"سبعة", "0100", "القاهرة", 7}));
  EXPECT_EQ(d.customers[1].name, "تسعة");  // equal ids keep table order
  EXPECT_EQ(d.customers[2].name, "تسعة تاني");
  // The line with key "x" is dropped. The other three sort by invoice first and by line second:
  // 3/1, 5/1, 5/2.
  ASSERT_EQ(d.sales_lines.size(), 3u);
  EXPECT_EQ(d.sales_lines[0].doc_id, 3);
  // Quantities are held in thousandths and money in hundredths: 11.5 becomes 11500, 28.07 becomes
  // 2807, and 322.805 rounds up to 32281.
  EXPECT_EQ(d.sales_lines[1], (AccessLine{std::nullopt, "أ", 1, 5, 11500, 2807, 2079, 32281}));
  EXPECT_EQ(d.sales_lines[2].line_id, 2);
}

TEST(AccessTables, ItemsPaymentsAndTheShopRow) {
  // The first settings row has no shop name and is passed over; the second is the first with one,
  // so it wins over the third.
  std::vector<NamedTable> read = {
      {"AppSettings", table({"ShopName", "ShopPhone", "ShopAddress"},
                            {{std::nullopt, "1", "أول"}, {"محل النور", "0100", "الدقي"}, {"محل تاني", "2", "3"}})},
      {"Items", table({"ItemID", "ItemName", "TrackStock"},
                      {{"1", "أ", std::nullopt}, {"2", "ب", "No"}, {"3", "ج", "0"}, {"4", "د", "-1"},
                       {"5", "هـ", "TRUE"}, {"6", "و", "on"}})},
      {"Payments", table({"PaymentID", "PayType", "PaymentDate", "Amount"},
                         {{"1", " cash ", "3/5/2024 0:00", "12.5"}, {"2", "In", std::nullopt, "1"}})},
  };
  AccessData d = access_data_build(all_tables(), read);
  EXPECT_EQ(d.shop_name, "محل النور");
  EXPECT_EQ(d.shop_phone, "0100");
  EXPECT_EQ(d.shop_address, "الدقي");
  std::vector<bool> tracked;
  for (const auto& i : d.items) tracked.push_back(i.track_stock);
  // A null flag means tracked. "No" and "0" turn tracking off; "-1", "TRUE" and "on" leave it on.
  EXPECT_EQ(tracked, (std::vector<bool>{true, false, false, true, true, true}));
  ASSERT_EQ(d.payments.size(), 2u);
  EXPECT_EQ(d.payments[0].pay_type, "CASH");
  // The date is read month first, so 3/5/2024 is the fifth of March, and the time is cut off.
  EXPECT_EQ(d.payments[0].date, "2024-03-05");
  EXPECT_EQ(d.payments[0].amount, 1250);
  EXPECT_EQ(d.payments[1].pay_type, "IN");
}

TEST(AccessTables, WithoutAShopNameTheLastSettingsRowStands) {
  // Null and a single space both count as no name, so neither row qualifies and the phone comes
  // from the last one.
  std::vector<NamedTable> read = {
      {"AppSettings", table({"ShopName", "ShopPhone"}, {{std::nullopt, "1"}, {" ", "2"}})}};
  AccessData d = access_data_build(all_tables(), read);
  EXPECT_EQ(d.shop_name, "");
  EXPECT_EQ(d.shop_phone, "2");
}

}  // namespace
