/*
 * Sends the report commands through TestApp and compares the JSON they return with the figures of
 * one posted statement book. answer() makes the call and parses the text into OJson, keys() reads
 * the key order back from it, and BookApp posts the book before a test body starts. The tests
 * cover the shape of the answers, period arguments and their refusals, the roles that may read
 * reports, and the account ledger row by row. The amounts written as sums belong to that book, so
 * a change to its documents has to be carried into them.
 */
#include "app/commands/report_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"
#include "ledger/posting/posted_book_test.h"

namespace {

using Keys = std::vector<std::string>;

// Walks the object in its own order, so a comparison with a Keys list fails on a moved key as well
// as on a missing one. A null value has no elements and gives an empty list.
Keys keys(const OJson& o) {
  Keys out;
  for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
  return out;
}

// The answer in the order it was written.
OJson answer(TestApp& t, const std::string& cmd, Json args = Json::object()) {
  // A refused command is recorded as a failure but does not end the test: the caller goes on with
  // a null OJson.
  Reply r = t.call(cmd, std::move(args));
  EXPECT_TRUE(r.ok()) << cmd << ": " << r.error();
  return r.ok() ? OJson::parse(r.json) : OJson();
}

const Keys kSection{"title", "lines", "total"};
const Keys kSectionLine{"account_id", "code", "name", "amount"};
const Keys kLabeled{"label", "amount"};

// An empty "lines" array passes here, so a caller that needs at least one line asserts that
// itself.
void expect_section(const OJson& s) {
  EXPECT_EQ(keys(s), kSection);
  for (const auto& l : s["lines"]) EXPECT_EQ(keys(l), kSectionLine);
}

// The TestApp base is complete before the member initializer runs, which is why conn() can be used
// in it. `book` keeps the ids and numbers of the posted documents for later comparison.
struct BookApp : TestApp {
  StatementBook book = post_statement_book(conn());
};

}  // namespace

TEST(ReportCommands, EveryAnswerHasItsKeysInOrder) {
  BookApp t;
  auto tb = answer(t, "trial_balance", {{"from", "2025-01-01"}, {"to", "2025-01-31"}});
  // Stops the test here when the call failed, before tb[0] is taken from something that is not an
  // array.
  ASSERT_TRUE(tb.is_array());
  EXPECT_EQ(keys(tb[0]),
            (Keys{"code", "name", "type", "opening_debit", "opening_credit", "debit", "credit", "balance"}));

  EXPECT_EQ(keys(answer(t, "vat_summary")),
            (Keys{"sales_vat", "sales_returns_vat", "purchases_vat", "purchase_returns_vat", "output", "input", "net"}));

  // Only the start is given, so the period has an open end.
  auto is = answer(t, "income_statement", {{"from", "2025-01-01"}});
  EXPECT_EQ(keys(is), (Keys{"sales", "cost_of_sales", "gross_profit", "expenses", "total_expenses", "operating_profit",
                            "other_revenue", "net_profit"}));
  expect_section(is["sales"]);
  ASSERT_FALSE(is["sales"]["lines"].empty());
  EXPECT_EQ(is["sales"]["lines"][0]["code"], "4101");
  for (const auto& s : is["expenses"]) expect_section(s);

  auto bs = answer(t, "balance_sheet", {{"asOf", "2025-12-31"}});
  EXPECT_EQ(keys(bs), (Keys{"as_of", "assets", "total_assets", "liabilities", "total_liabilities", "equity", "profit",
                            "total_equity", "difference"}));
  EXPECT_EQ(bs["as_of"], "2025-12-31");
  EXPECT_EQ(bs["difference"], 0);
  // One figure starts on 1 January with no end and the other is drawn up to 31 December, so for
  // this book both must reach the same profit.
  EXPECT_EQ(bs["profit"], is["net_profit"]);
  expect_section(bs["equity"]);
  for (const auto& s : bs["assets"]) expect_section(s);

  auto cf = answer(t, "cash_flow", {{"from", "2025-01-01"}, {"to", "2025-01-31"}});
  EXPECT_EQ(keys(cf), (Keys{"from", "to", "net_profit", "adjustments", "working_capital", "operating", "investing_lines",
                            "investing", "financing_lines", "financing", "net_change", "cash_start", "cash_end",
                            "cash_books", "difference"}));
  EXPECT_EQ(cf["difference"], 0);
  // Asserted before [0] is used: indexing an empty non-const array would add a null element, and
  // the key check would then fail on an empty list instead of on the real cause.
  ASSERT_FALSE(cf["working_capital"].empty());
  EXPECT_EQ(keys(cf["working_capital"][0]), kLabeled);
  ASSERT_FALSE(cf["financing_lines"].empty());
  EXPECT_EQ(keys(cf["financing_lines"][0]), kLabeled);

  auto ec = answer(t, "equity_changes", {{"from", "2025-01-01"}, {"to", "2025-01-31"}});
  EXPECT_EQ(keys(ec), (Keys{"from", "to", "columns", "rows", "balance_sheet_total", "difference"}));
  EXPECT_EQ(ec["columns"].size(), 5u);
  ASSERT_EQ(ec["rows"].size(), 5u);
  EXPECT_EQ(keys(ec["rows"][0]), (Keys{"label", "values"}));
  // The first row carries one value more than there are columns, 6 against 5.
  EXPECT_EQ(ec["rows"][0]["values"].size(), 6u);
  EXPECT_EQ(ec["difference"], 0);

  auto fn = answer(t, "fin_notes", {{"asOf", "2025-01-31"}});
  EXPECT_EQ(keys(fn), (Keys{"as_of", "policies", "notes"}));
  EXPECT_EQ(fn["policies"].size(), 6u);
  ASSERT_FALSE(fn["notes"].empty());
  EXPECT_EQ(keys(fn["notes"][0]), (Keys{"title", "lines", "total_label", "total"}));
  EXPECT_EQ(keys(fn["notes"][0]["lines"][0]), kLabeled);

  auto vr = answer(t, "vat_return", {{"year", 2025}});
  EXPECT_EQ(keys(vr), (Keys{"year", "months", "vat_out_account"}));
  EXPECT_EQ(vr["year"], 2025);
  // Twelve months are returned for the year, whether or not the book has documents in them.
  ASSERT_EQ(vr["months"].size(), 12u);
  EXPECT_EQ(keys(vr["months"][0]), (Keys{"month", "sales", "output", "purchases", "input", "net", "start", "paid", "end"}));

  auto ms = answer(t, "monthly_summary", {{"year", 2025}});
  ASSERT_EQ(ms.size(), 12u);
  EXPECT_EQ(keys(ms[0]), (Keys{"month", "sales", "cost_of_sales", "gross_profit", "expenses", "other_revenue",
                               "net_profit", "purchases", "collections", "payments"}));

  auto sr = answer(t, "stock_report");
  ASSERT_EQ(sr.size(), 2u);  // the service is not listed
  EXPECT_EQ(keys(sr[0]), (Keys{"item_id", "code", "name", "unit", "opening_qty", "opening_value", "in_qty", "in_value",
                               "out_qty", "out_value", "closing_qty", "closing_value", "reorder_milli", "needs_reorder"}));
  // 10 bought, 2 and 4 sold, 1 returned, 1 short: 4 left, at the reorder level of 5.
  EXPECT_EQ(sr[0]["closing_qty"], 4000);
  // Quantities are in thousandths, so the 4000 above is 4 units; that is under the level of 5 and
  // sets the flag.
  EXPECT_EQ(sr[0]["needs_reorder"], true);
  EXPECT_EQ(sr[1]["needs_reorder"], false);

  auto checks = answer(t, "integrity_checks");
  // The count is fixed so that a check that disappears is noticed; the loop alone would pass on a
  // shorter list.
  ASSERT_EQ(checks.size(), 13u);
  for (const auto& c : checks) {
    EXPECT_EQ(keys(c), (Keys{"name", "ok", "detail"}));
    EXPECT_EQ(c["ok"], true) << c["name"] << " " << c["detail"];
  }
}

// Starts from plain TestApp instead of BookApp, because the answers of empty books have to be seen
// before anything is posted.
TEST(ReportCommands, OpenEndsAndArguments) {
  TestApp t;
  // New books: one zero row per account.
  auto empty = answer(t, "trial_balance");
  // The expected size is read from the table, so the test does not depend on how many accounts new
  // books have.
  EXPECT_EQ(empty.size(), static_cast<std::size_t>(*sql_i64(t.conn(), "SELECT count(*) FROM accounts")));
  EXPECT_EQ(empty[0]["balance"], 0);
  EXPECT_EQ(answer(t, "stock_report"), OJson::array());

  post_statement_book(t.conn());
  // The raw text is kept, so that a missing, a null and an empty bound are shown to give the same
  // answer character for character.
  auto whole = t.call("trial_balance").json;
  EXPECT_EQ(t.call("trial_balance", {{"from", nullptr}, {"to", nullptr}}).json, whole);
  EXPECT_EQ(t.call("trial_balance", {{"from", ""}, {"to", ""}}).json, whole);
  EXPECT_EQ(t.err("trial_balance", {{"from", 5}}),
            "invalid args `from` for command `trial_balance`: invalid type: integer `5`, expected a string");
  // The shape is right but February has no 30th: the date is checked against the calendar, not
  // only against the pattern.
  EXPECT_EQ(t.err("stock_report", {{"to", "2025-02-30"}}), "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(t.err("vat_summary", {{"from", "yesterday"}}), "التاريخ \"yesterday\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(t.err("balance_sheet"),
            "invalid args `asOf` for command `balance_sheet`: command balance_sheet missing required key asOf");
  EXPECT_EQ(t.err("balance_sheet", {{"asOf", "2025-02-30"}}),
            "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(t.err("cash_flow", {{"from", "2025-01-01"}}),
            "invalid args `to` for command `cash_flow`: command cash_flow missing required key to");
  // Both dates are valid by themselves; it is their order that is refused. The account ledger, in
  // contrast, accepts a reversed period.
  EXPECT_EQ(t.err("cash_flow", {{"from", "2025-02-01"}, {"to", "2025-01-31"}}), "بداية الفترة بعد نهايتها");
  EXPECT_EQ(t.err("equity_changes", {{"from", "2025-02-01"}, {"to", "2025-01-31"}}), "بداية الفترة بعد نهايتها");
  // These years lie just outside the range; 2100, accepted below, is the last one allowed.
  for (int year : {1999, 2101}) EXPECT_EQ(t.err("vat_return", {{"year", year}}), "السنة غلط");
  EXPECT_EQ(t.err("monthly_summary", {{"year", 1999}}), "السنة غلط");
  EXPECT_EQ(answer(t, "vat_return", {{"year", 2100}})["months"][11]["month"], "2100-12");
  // rfind with position 0 tests for a prefix, so the rest of the message is left open.
  EXPECT_EQ(t.err("vat_return", {{"year", "2024"}}).rfind("invalid args `year` for command `vat_return`: ", 0), 0u);
  // Without the setting that names the customers account the whole command answers with an error,
  // not with a list holding a failed check.
  ASSERT_TRUE(t.conn().exec("DELETE FROM settings WHERE key = 'acc.customers'"));
  EXPECT_EQ(t.err("integrity_checks"), "ربط الحساب مش موجود");
}

TEST(ReportCommands, WhoMayRunThem) {
  BookApp t;
  // The administrator is created first, since user creation refuses any other role for the first
  // user.
  t.make_admin("boss");
  t.make_user("vera", "viewer");
  t.make_user("cash", "cashier");
  t.login("vera");
  for (const char* cmd : {"trial_balance", "vat_summary", "income_statement", "stock_report", "integrity_checks"})
    EXPECT_TRUE(t.call(cmd).ok()) << cmd;
  t.login("cash");
  // The cashier is refused three commands that the viewer above could run.
  for (const char* cmd : {"trial_balance", "stock_report", "integrity_checks"})
    EXPECT_EQ(t.err(cmd), kNotAllowed) << cmd;
  // Arguments are read before the permission: the argument error comes first.
  EXPECT_EQ(t.err("balance_sheet").rfind("invalid args `asOf`", 0), 0u);
}

TEST(AccountLedger, OpeningRowsRunningBalanceAndMemos) {
  BookApp t;
  auto customers = *account_id_by_code(t.conn(), "1201");
  // Starting on the 7th folds all earlier lines into the opening, 15000 + 38760 = 53760. The
  // return takes it to 44640 and the last row, a credit of 20000, to 24640.
  auto s = answer(t, "account_ledger", {{"id", customers}, {"from", "2025-01-07"}, {"to", "2025-01-31"}});
  EXPECT_EQ(keys(s), (Keys{"opening", "rows", "closing"}));
  EXPECT_EQ(s["opening"], 15000 + 38760);  // the opening balance and the credit sale of the 6th
  ASSERT_EQ(s["rows"].size(), 2u);
  const auto& ret = s["rows"][0];
  EXPECT_EQ(keys(ret), (Keys{"date", "doc_id", "kind", "number", "memo", "debit", "credit", "balance"}));
  EXPECT_EQ(ret["date"], "2025-01-08");
  EXPECT_EQ(ret["doc_id"], t.book.sale_return.id);
  EXPECT_EQ(ret["kind"], "sale_return");
  EXPECT_EQ(ret["number"], t.book.sale_return.number);
  auto memo = *sql_opt_text(t.conn(), "SELECT memo FROM journal_entries WHERE doc_id = ?1", t.book.sale_return.id);
  // The row's memo is the party's name, a dash and the stored memo; a null memo counts as empty
  // text.
  EXPECT_EQ(ret["memo"], "شركة النور — " + memo.value_or(""));
  EXPECT_EQ(ret["credit"], 9120);
  EXPECT_EQ(ret["balance"], 15000 + 38760 - 9120);
  EXPECT_EQ(s["rows"][1]["balance"], 15000 + 38760 - 9120 - 20000);
  EXPECT_EQ(s["closing"], 15000 + 38760 - 9120 - 20000);

  // One day: fewer entries in the period than the account has lines, so
  // the period is read from its entries; the month above is read from the
  // account's lines. The rows agree.
  ASSERT_LT(*sql_i64(t.conn(), "SELECT count(*) FROM journal_entries WHERE date = '2025-01-08'"),
            *sql_i64(t.conn(), "SELECT count(*) FROM journal_lines WHERE account_id = ?1", customers));
  // These two asserts keep the month and the day on different ways of reading. Should the book
  // change so that both took the same one, the test stops instead of comparing a way with itself.
  ASSERT_GE(*sql_i64(t.conn(), "SELECT count(*) FROM journal_entries WHERE date >= '2025-01-07' AND date <= '2025-01-31'"),
            *sql_i64(t.conn(), "SELECT count(*) FROM journal_lines WHERE account_id = ?1", customers));
  auto day = answer(t, "account_ledger", {{"id", customers}, {"from", "2025-01-08"}, {"to", "2025-01-08"}});
  EXPECT_EQ(day["opening"], 15000 + 38760);
  ASSERT_EQ(day["rows"].size(), 1u);
  // The whole row is equal, running balance included, because the customer has no line on the 7th
  // and both periods open at 53760.
  EXPECT_EQ(day["rows"][0], ret);
  EXPECT_EQ(day["closing"], ret["balance"]);

  // A start after the end brings in only what is dated up to the end.
  auto reversed = answer(t, "account_ledger", {{"id", customers}, {"from", "2025-02-01"}, {"to", "2025-01-07"}});
  // Everything before February would come to 24640; the end on the 7th keeps out the return and
  // the 20000, which leaves 53760.
  EXPECT_EQ(reversed["opening"], 15000 + 38760);
  EXPECT_EQ(reversed["rows"].size(), 0u);

  // A liability shows credit balances as positive; an account without lines has no rows.
  auto suppliers = *account_id_by_code(t.conn(), "2101");
  auto sup = answer(t, "account_ledger", {{"id", suppliers}});
  // The opening document is no row, whatever the period.
  EXPECT_EQ(sup["opening"], 12000);
  EXPECT_EQ(sup["rows"][0]["kind"], "purchase");
  EXPECT_EQ(sup["rows"][0]["balance"], 12000 + 68400);  // 60000 of goods and 8400 of VAT on credit
  auto loans = *account_id_by_code(t.conn(), "2201");
  // Compared as text, which fixes the key order and shows that an account without lines has zeros
  // and an empty array, not nulls.
  EXPECT_EQ(t.call("account_ledger", {{"id", loans}}).json, R"({"opening":0,"rows":[],"closing":0})");

  EXPECT_EQ(t.err("account_ledger", {{"id", 99999}}), "الحساب مش موجود");
  EXPECT_EQ(t.err("account_ledger"),
            "invalid args `id` for command `account_ledger`: command account_ledger missing required key id");
  EXPECT_EQ(t.err("account_ledger", {{"id", customers}, {"from", "2025-13-01"}}),
            "التاريخ \"2025-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}
