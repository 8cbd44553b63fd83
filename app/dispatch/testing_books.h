/*
 * Fills a company for a test by sending commands and handing back the ids they answer. The static
 * helpers only build JSON; the posting helpers wrap it and send it through `ok()`, so a refused
 * command is reported as a test failure. Parties and items come first, because trades and vouchers
 * refer to their ids. No user is made here, and while none exists the permission check lets
 * commands through.
 */
#pragma once
// Helpers for the tests only: a company on a fresh database that is kept and
// posted to through the commands, as the interface does.
#include <gtest/gtest.h>

#include <string>

#include "app/dispatch/testing_app.h"

struct TestBooks : TestApp {
  // EXPECT rather than ASSERT, which needs a function returning void; after a failure the test
  // goes on with id 0.
  std::int64_t account(const char* code) {
    auto id = sql_i64(conn(), "SELECT id FROM accounts WHERE code = ?1", code);
    EXPECT_TRUE(id.has_value()) << code;
    return id ? *id : 0;
  }
  // A failed query gives -1, which can't be mistaken for a real count as 0 could.
  std::int64_t count(const char* sql) {
    auto n = sql_i64(conn(), sql);
    EXPECT_TRUE(n.has_value()) << sql;
    return n ? *n : -1;
  }

  std::int64_t party(const char* kind, const std::string& name, std::int64_t credit_limit = 0) {
    return ok("party_save", {{"kind", kind}, {"id", nullptr}, {"party", {{"name", name}, {"credit_limit", credit_limit}}}})
        .get<std::int64_t>();
  }
  std::int64_t customer(const std::string& name, std::int64_t credit_limit = 0) {
    return party("customer", name, credit_limit);
  }
  std::int64_t supplier(const std::string& name) { return party("supplier", name); }
  std::int64_t item(const std::string& name, bool service = false) {
    return ok("item_save", {{"id", nullptr}, {"item", {{"name", name}, {"unit", "pc"}, {"is_service", service}}}})
        .get<std::int64_t>();
  }

  // One free line of one unit at `price`: with VAT at 14 % a price of 43860
  // makes a total of 50000, 17544 one of 20000.
  static Json free_line(std::int64_t price, std::optional<std::int64_t> account = std::nullopt) {
    // `qty_milli` counts thousandths, so 1000 is one unit. VAT on 43860 is 6140.4, kept as 6140,
    // which makes 50000; on 17544 it is 2456.16, kept as 2456, which makes 20000.
    Json l = {{"description", "service"}, {"qty_milli", 1000}, {"price", price}};
    // The key is left out, not sent as null. A sale line without it is booked to 4101, as the
    // entry in the DocGet test shows.
    if (account) l["account_id"] = *account;
    return l;
  }
  static Json item_line(std::int64_t item, std::int64_t qty_milli, std::int64_t price) {
    return {{"item_id", item}, {"qty_milli", qty_milli}, {"price", price}};
  }
  static Json trade(const char* kind, const char* date, std::optional<std::int64_t> party, const char* payment,
                    Json lines, const std::string& note = "") {
    Json d = {{"kind", kind}, {"date", date}, {"payment", payment}, {"note", note}, {"lines", std::move(lines)}};
    if (party) d["party_id"] = *party;
    return d;
  }
  static Json voucher(const char* vtype, const char* date, std::int64_t amount) {
    return {{"vtype", vtype}, {"date", date}, {"amount", amount}};
  }

  // The posting's {"id","number"}.
  Json post_trade(const Json& doc) { return ok("trade_post", {{"doc", doc}}); }
  std::int64_t credit_sale(std::int64_t customer, const char* date, std::int64_t price, const std::string& note = "") {
    return post_trade(trade("sale", date, customer, "credit", Json::array({free_line(price)}), note))["id"]
        .get<std::int64_t>();
  }
  std::int64_t credit_purchase(std::int64_t supplier, const char* date, std::int64_t price) {
    // Unlike the line of credit_sale, this one names its account, so code 5202 must exist in the
    // chart. `price` is before VAT in both.
    return post_trade(trade("purchase", date, supplier, "credit", Json::array({free_line(price, account("5202"))})))["id"]
        .get<std::int64_t>();
  }
  std::int64_t receipt(const char* vtype, const char* date, std::int64_t amount, std::optional<std::int64_t> party,
                       std::optional<std::int64_t> account = std::nullopt) {
    Json v = voucher(vtype, date, amount);
    // `this->` is needed because the parameter `account` hides the method of that name.
    v["cash_account_id"] = this->account("1101");
    if (party) v["party_id"] = *party;
    if (account) v["account_id"] = *account;
    return ok("voucher_post", {{"voucher", v}})["id"].get<std::int64_t>();
  }
};
