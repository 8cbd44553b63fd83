/*
 * Runs the account, party and item commands against test books and compares their answers, often
 * as raw JSON text so that key order and nulls count too. Most tests call the commands in process
 * through `TestBooks`; they create records, read them back, then try refused input and users with
 * fewer rights. The last test sends the same kind of requests through the program itself, in two
 * runs over one database file, where each request builds on the ids and the sign-in left by those
 * before it.
 */
#include "app/commands/master_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_books.h"
#include "app/ipc/testing_ipc.h"

namespace {

TEST(AccountsCommands, ListEveryAccountByCodeAsText) {
  TestBooks b;
  // Builds the arguments of `account_create`; name and category do not matter to the checks below.
  auto account = [](const char* code, const char* type, bool cash = false) {
    return Json{{"account", {{"code", code}, {"name", std::string("acc ") + code}, {"type", type},
                             {"category", "x"}, {"is_cash", cash}}}};
  };
  // As text "10" comes before "9", as a number after it, so this pair shows which order the list
  // uses.
  const auto nine = b.ok("account_create", account("9", "expense")).get<std::int64_t>();
  const auto ten = b.ok("account_create", account("10", "asset", true)).get<std::int64_t>();
  // Switched off directly in the table, to show that the list keeps inactive accounts.
  ASSERT_TRUE(sql_run(b.conn(), "UPDATE accounts SET active = 0 WHERE id = ?1", nine));
  // The type is matched exactly: "Asset" with a capital is not "asset".
  EXPECT_EQ(b.err("account_create", account("11", "Asset")), "نوع الحساب غير صحيح");
  EXPECT_EQ(b.err("account_create", account("12", "revenue", true)), "حساب النقدية لازم يكون من الأصول");

  Json list = b.ok("accounts");
  ASSERT_EQ(list.size(), static_cast<std::size_t>(b.count("SELECT count(*) FROM accounts")));
  // The raw text is compared up to the first closing brace, which ends the first account because
  // an account holds no nested object. Code "10" sorts ahead of the rest of the chart, so that
  // account is the new one.
  const std::string text = b.call("accounts").json;
  EXPECT_EQ(text.substr(0, text.find('}') + 1),
            R"([{"id":)" + std::to_string(ten) +
                R"(,"code":"10","name":"acc 10","type":"asset","category":"x","is_cash":true,"active":true})");
  EXPECT_EQ(list.back()["code"], "9");
  EXPECT_EQ(list.back()["active"], false);
  // Strictly less, so two equal codes would fail as well as a wrong order.
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_LT(list[i - 1]["code"].get<std::string>(), list[i]["code"].get<std::string>());
}

TEST(PartyCommands, SaveCreatesWithTheKindsCodeOrUpdatesTheGivenId) {
  TestBooks b;
  const auto first = b.supplier("Bolt");
  // Details that were not given come back as null, and a missing credit limit as 0.
  EXPECT_EQ(b.call("party_get", {{"id", first}}).json, R"({"id":)" + std::to_string(first) +
                            R"(,"kind":"supplier","code":"S0001","name":"Bolt","phone":null,"address":null,"credit_limit":0})");
  // An update keeps the stored kind and code, whatever `kind` says.
  Json updated = b.ok("party_save", {{"kind", "customer"},
                                     {"id", first},
                                     {"party", {{"name", "Bolt Ltd"}, {"phone", "0100"}, {"credit_limit", 500}}}});
  // An update answers with the id it was given, just as creating answers with the new one.
  EXPECT_EQ(updated, first);
  Json got = b.ok("party_get", {{"id", first}});
  EXPECT_EQ(got["kind"], "supplier");
  EXPECT_EQ(got["code"], "S0001");
  EXPECT_EQ(got["phone"], "0100");
  EXPECT_EQ(got["credit_limit"], 500);
  // Each kind counts its own codes: the supplier took S0001, and the first customer still gets
  // C0001.
  EXPECT_EQ(b.ok("party_get", {{"id", b.customer("Acme")}})["code"], "C0001");

  EXPECT_EQ(b.err("party_get", {{"id", 999}}), "العميل/المورد مش موجود");
  // The permission lookup does not find 999 and falls back to the kind given; the message comes
  // from the update that follows.
  EXPECT_EQ(b.err("party_save", {{"kind", "customer"}, {"id", 999}, {"party", {{"name", "x"}}}}),
            "العميل/المورد مش موجود");
  // A null id means create, and a name of nothing but spaces counts as no name.
  EXPECT_EQ(b.err("party_save", {{"kind", "customer"}, {"id", nullptr}, {"party", {{"name", " "}}}}), "الاسم مطلوب");
}

TEST(PartyCommands, SavingAsksThePermissionOfTheStoredKind) {
  TestBooks b;
  const auto bolt = b.supplier("Bolt");
  const auto acme = b.customer("Acme");
  b.make_admin("boss");
  b.make_user("cash", "cashier");
  b.ok("logout");
  // The kind is read strictly, before any check.
  EXPECT_EQ(b.err("party_save", {{"kind", "Supplier"}, {"party", {{"name", "x"}}}}),
            "invalid args `kind` for command `party_save`: unknown variant `Supplier`, expected `customer` or "
            "`supplier`");
  b.login("cash");
  int saved = 0;
  // Leaves `id` out entirely when there is none. The counter gives every attempt a different name,
  // so a save that should have been refused would show in the stored name.
  auto save = [&](const char* kind, std::optional<std::int64_t> id) {
    Json args = {{"kind", kind}, {"party", {{"name", "Renamed " + std::to_string(++saved)}}}};
    if (id) args["id"] = *id;
    return b.call("party_save", args);
  };
  // A cashier may work with customers but not with suppliers; the calls below set the kind given
  // against the kind stored.
  EXPECT_TRUE(save("customer", std::nullopt).ok());
  EXPECT_EQ(save("supplier", std::nullopt).error(), kNotAllowed);
  // Bolt is stored as a supplier, so calling it a customer does not help.
  EXPECT_EQ(save("customer", bolt).error(), kNotAllowed);
  EXPECT_EQ(save("supplier", bolt).error(), kNotAllowed);
  // The reverse: Acme is stored as a customer, so the save passes although the request says
  // supplier.
  EXPECT_EQ(save("supplier", acme).json, std::to_string(acme));
  // Both refused saves left the stored name alone.
  EXPECT_EQ(b.ok("party_get", {{"id", bolt}})["name"], "Bolt");
}

TEST(PartyCommands, SearchByNameOrCodeWithinTheKind) {
  TestBooks b;
  // With "50% off" below this makes 32 customers, two more than one search returns.
  for (int i = 0; i < 31; ++i) b.customer("Cust " + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
  b.supplier("Cust supplier");
  b.customer("50% off");
  Json all = b.ok("parties_search", {{"kind", "customer"}, {"q", ""}});
  EXPECT_EQ(all.size(), 30u);
  // Added last but listed first, so the 30 are chosen in order of name and not of creation.
  EXPECT_EQ(all[0]["name"], "50% off");
  // The percent sign is taken literally. As a wildcard it would match every customer, not just the
  // one with it in the name.
  Json pct = b.ok("parties_search", {{"kind", "customer"}, {"q", "%"}});
  ASSERT_EQ(pct.size(), 1u);
  EXPECT_EQ(pct[0]["kind"], "customer");
  EXPECT_EQ(b.ok("parties_search", {{"kind", "supplier"}, {"q", "S0001"}})[0]["name"], "Cust supplier");
  EXPECT_EQ(b.err("parties_search", {{"kind", "customer"}}),
            "invalid args `q` for command `parties_search`: command parties_search missing required key q");
}

TEST(PartyCommands, BalancesSignedSoThatWhatIsOwedIsPositive) {
  TestBooks b;
  const auto acme = b.customer("Acme", 10000);
  // Has no documents at all, yet is listed with a balance of 0; a limit of 0 with nothing owed is
  // not over the limit.
  const auto zed = b.customer("Zed");
  const auto bolt = b.supplier("Bolt");
  // The document adds 14% to the price: 10000 + 1400 = 11400. For the purchase, 17544 + 2456.16 is
  // rounded to 20000.
  b.credit_sale(acme, "2024-02-01", 10000);     // 11400, above its limit
  b.credit_purchase(bolt, "2024-02-01", 17544);  // 20000
  EXPECT_EQ(b.call("party_balances", {{"kind", "customer"}}).json,
            R"([{"id":)" + std::to_string(acme) +
                R"(,"code":"C0001","name":"Acme","balance":11400,"credit_limit":10000,"over_limit":true},{"id":)" +
                std::to_string(zed) + R"(,"code":"C0002","name":"Zed","balance":0,"credit_limit":0,"over_limit":false}])");
  // What is owed to a supplier is positive too, although it lies on the other side of the ledger
  // from a customer's debt.
  EXPECT_EQ(b.ok("party_balances", {{"kind", "supplier"}})[0]["balance"], 20000);
}

TEST(ItemCommands, SaveListAndSearch) {
  TestBooks b;
  const auto widget = b.ok("item_save", {{"item", {{"name", "Widget"}, {"unit", "pc"}, {"sale_price", 250},
                                                    {"reorder_milli", 5000}}}})
                          .get<std::int64_t>();
  // Goods and services share one run of codes, so this service gets P0002 after the widget's
  // P0001.
  const auto fix = b.item("Fixing", true);
  EXPECT_EQ(b.call("items").json,
            R"([{"id":)" + std::to_string(widget) +
                R"(,"code":"P0001","name":"Widget","unit":"pc","sale_price":250,"reorder_milli":5000,"on_hand_milli":0,)"
                R"("stock_value":0,"is_service":false},{"id":)" +
                std::to_string(fix) +
                R"(,"code":"P0002","name":"Fixing","unit":"pc","sale_price":0,"reorder_milli":0,"on_hand_milli":0,)"
                R"("stock_value":0,"is_service":true}])");
  // Only the id ties this to the old record; the name and unit are both replaced.
  EXPECT_EQ(b.ok("item_save", {{"id", widget}, {"item", {{"name", "Widget 2"}, {"unit", "box"}}}}), widget);
  // Lower case finds "Widget 2", so the search ignores the case of Latin letters.
  Json found = b.ok("items_search", {{"q", "widget"}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["unit"], "box");
  EXPECT_EQ(b.ok("items_search", {{"q", "P0002"}})[0]["name"], "Fixing");
  EXPECT_EQ(b.err("item_save", {{"id", 999}, {"item", {{"name", "x"}, {"unit", "u"}}}}), "الصنف مش موجود");

  b.make_admin("boss");
  b.make_user("cash", "cashier");
  b.login("cash");
  // The item is read before the permission is checked, so even a cashier hears about the missing
  // unit; only the complete item below is refused for lack of rights.
  EXPECT_EQ(b.err("item_save", {{"item", {{"name", "x"}}}}),
            "invalid args `item` for command `item_save`: missing field `unit`");
  EXPECT_EQ(b.err("item_save", {{"item", {{"name", "x"}, {"unit", "u"}}}}), kNotAllowed);
  // Listing is open to the cashier, and the refused saves added nothing to the two items.
  EXPECT_EQ(b.ok("items").size(), 2u);
}

// The same through the program, as the interface reaches it.
TEST(MasterCommandsThroughIpc, PartiesItemsStatementAndBalances) {
  using namespace testing_ipc;
  Sandbox s;
  // Both runs get this same environment, so the account ids read in the first are valid in the
  // second.
  const auto env = s.env_db((s.tmp.path / "a.db").string());
  IpcRun first = run_ipc(s.tmp.path, env, {req("accounts")});
  ASSERT_EQ(first.lines.size(), 1u) << first.err;
  std::map<std::string, std::int64_t> acc;
  const Json accounts = Json::parse(first.lines[0]);
  for (const auto& a : accounts["ok"]) acc[a["code"].get<std::string>()] = a["id"].get<std::int64_t>();
  // Checked because `acc[...]` on a map adds an unknown code with id 0 instead of failing, and the
  // documents below would then point at no account.
  ASSERT_EQ(acc.count("1201"), 1u);

  // Party 1 is the customer and party 2 the supplier, because the second run creates them in that
  // order in a new database. One unit at 43860 plus 14% is 50000.4, posted as 50000.
  const Json sale = {{"kind", "sale"},    {"date", "2024-03-10"}, {"party_id", 1}, {"payment", "credit"},
                     {"lines", {{{"description", "work"}, {"qty_milli", 1000}, {"price", 43860}}}}};
  const Json purchase = {{"kind", "purchase"}, {"date", "2024-03-11"}, {"party_id", 2}, {"payment", "credit"},
                         {"lines", {{{"description", "rent"}, {"account_id", acc["5202"]}, {"qty_milli", 1000},
                                     {"price", 17544}}}}};
  // The two accounts balance at 100000 each, and the customer's opening balance equals the debit
  // on account 1201.
  const Json opening = {{"date", "2024-01-01"},
                        {"accounts", {{{"account_id", acc["1201"]}, {"debit", 100000}},
                                      {{"account_id", acc["3101"]}, {"credit", 100000}}}},
                        {"parties", {{{"party_id", 1}, {"balance", 100000}}}}};
  // The order matters: parties come before the documents that name them, and everything up to the
  // first `user_create` runs without a sign-in. From `login` on, the requests are the cashier's.
  IpcRun r = run_ipc(
      s.tmp.path, env,
      {
          req("party_save", {{"kind", "customer"}, {"id", nullptr}, {"party", {{"name", "Acme"}, {"credit_limit", 120000}}}}),
          req("party_save", {{"kind", "supplier"}, {"party", {{"name", "Bolt"}, {"phone", "0100"}}}}),
          req("party_get", {{"id", 2}}),
          req("parties_search", {{"kind", "customer"}, {"q", "acm"}}),
          req("item_save", {{"id", nullptr}, {"item", {{"name", "Widget"}, {"unit", "pc"}, {"sale_price", 250}}}}),
          req("items_search", {{"q", "wid"}}),
          req("opening_post", {{"opening", opening}}),
          req("trade_post", {{"doc", sale}}),
          req("trade_post", {{"doc", purchase}}),
          req("party_statement", {{"id", 1}, {"from", "2024-02-01"}, {"to", "2024-12-31"}}),
          req("party_statement", {{"id", 2}}),
          req("party_balances", {{"kind", "customer"}}),
          req("user_create", {{"name", "boss"}, {"password", "secret1"}, {"role", "admin"}}),
          req("user_create", {{"name", "cash"}, {"password", "secret1"}, {"role", "cashier"}}),
          req("login", {{"name", "cash"}, {"password", "secret1"}}),
          req("party_save", {{"kind", "customer"}, {"id", 2}, {"party", {{"name", "Bolt?"}}}}),
          req("party_save", {{"kind", "customer"}, {"id", 1}, {"party", {{"name", "Acme Co"}}}}),
          req("party_statement", {{"id", 1}}),
      });
  // One answer line for each request, refused ones included, so `lines[n]` belongs to request n
  // counted from 0.
  ASSERT_EQ(r.lines.size(), 18u) << r.out << r.err;
  EXPECT_EQ(r.lines[0], R"({"ok":1})");
  EXPECT_EQ(r.lines[1], R"({"ok":2})");
  EXPECT_EQ(r.lines[2],
            R"({"ok":{"id":2,"kind":"supplier","code":"S0001","name":"Bolt","phone":"0100","address":null,"credit_limit":0}})");
  EXPECT_EQ(r.lines[3],
            R"({"ok":[{"id":1,"kind":"customer","code":"C0001","name":"Acme","phone":null,"address":null,"credit_limit":120000}]})");
  EXPECT_EQ(r.lines[4], R"({"ok":1})");
  EXPECT_EQ(r.lines[5],
            R"({"ok":[{"id":1,"code":"P0001","name":"Widget","unit":"pc","sale_price":250,"reorder_milli":0,)"
            R"("on_hand_milli":0,"stock_value":0,"is_service":false}]})");
  // Documents share one run of ids, 1 to 3 here, while `number` starts at 1 for each kind.
  EXPECT_EQ(r.lines[6], R"({"ok":{"id":1,"number":1}})");
  EXPECT_EQ(r.lines[7], R"({"ok":{"id":2,"number":1}})");
  EXPECT_EQ(r.lines[8], R"({"ok":{"id":3,"number":1}})");
  // The opening entry of January lies before `from`, so it appears as the opening figure and not
  // as a row: 100000 + 50000 = 150000.
  EXPECT_EQ(r.lines[9],
            R"({"ok":{"opening":100000,"rows":[{"date":"2024-03-10","doc_id":2,"kind":"sale","number":1,)"
            R"("memo":"فاتورة بيع رقم 1","debit":50000,"credit":0,"balance":150000}],"closing":150000}})");
  // Without dates the whole history is listed. For a supplier a credit raises the balance, so the
  // purchase gives 20000 and not a negative figure.
  EXPECT_EQ(r.lines[10],
            R"({"ok":{"opening":0,"rows":[{"date":"2024-03-11","doc_id":3,"kind":"purchase","number":1,)"
            R"("memo":"فاتورة شراء رقم 1","debit":0,"credit":20000,"balance":20000}],"closing":20000}})");
  // 150000 is owed against a limit of 120000, hence `over_limit`.
  EXPECT_EQ(r.lines[11],
            R"({"ok":[{"id":1,"code":"C0001","name":"Acme","balance":150000,"credit_limit":120000,"over_limit":true}]})");
  // The request says customer, but party 2 is stored as a supplier; the next one renames party 1,
  // a real customer, and passes.
  EXPECT_EQ(r.lines[15], R"({"err":"مش مسموح لك تعمل ده. كلم المدير."})");
  EXPECT_EQ(r.lines[16], R"({"ok":1})");
  // The right to save a customer does not include reading that customer's statement.
  EXPECT_EQ(r.lines[17], R"({"err":"مش مسموح لك تعمل ده. كلم المدير."})");
}

}  // namespace
