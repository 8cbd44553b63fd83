#pragma once
// Helpers for the tests only: a small shop that posts documents of every kind
// through a running varlo-ipc (sales, purchases and their returns, receipts
// and payments allocated to invoices, stock counts, journals, employee
// advances, payroll, depreciation, voids and backups), choosing each request
// from what was answered before. The same seed gives the same choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_soundness.h"
#include "ledger/core/json.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

namespace testing_shop {

using testing_ipc::LiveIpc;
using testing_ipc::Sandbox;
using testing_soundness::Answered;

// The master data the postings use, made once through the commands.
struct ShopIds {
  std::int64_t cash = 0, bank = 0, rent = 0;
  std::vector<std::int64_t> customers, suppliers, items, employees;
};

inline std::int64_t id_of(const std::optional<Json>& answer, const char* what) {
  EXPECT_TRUE(answer && answer->contains("ok") && (*answer)["ok"].is_number_integer())
      << what << ": " << (answer ? answer->dump() : "no answer");
  return answer && answer->contains("ok") && (*answer)["ok"].is_number_integer() ? (*answer)["ok"].get<std::int64_t>()
                                                                                 : 0;
}

// Makes the masters on the book that `p` serves; `c` reads the account ids.
inline ShopIds shop_open(LiveIpc& p, Conn& c) {
  ShopIds s;
  s.cash = *sql_i64(c, "SELECT id FROM accounts WHERE code = '1101'");
  s.bank = *sql_i64(c, "SELECT id FROM accounts WHERE code = '1102'");
  s.rent = *sql_i64(c, "SELECT id FROM accounts WHERE code = '5202'");
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    s.customers.push_back(id_of(p.call("party_save", {{"kind", "customer"}, {"id", nullptr},
                                                      {"party", {{"name", "عميل " + n}}}}),
                                "customer"));
    s.suppliers.push_back(id_of(p.call("party_save", {{"kind", "supplier"}, {"id", nullptr},
                                                      {"party", {{"name", "مورد " + n}}}}),
                                "supplier"));
    s.employees.push_back(id_of(p.call("employee_save", {{"id", nullptr},
                                                        {"employee", {{"name", "موظف " + n}, {"basic", 500000 * i},
                                                                      {"allowances", 50000}, {"insured_wage", 0}}}}),
                                "employee"));
  }
  for (int i = 1; i <= 3; ++i)
    s.items.push_back(id_of(p.call("item_save", {{"id", nullptr},
                                                {"item", {{"name", "صنف " + std::to_string(i)}, {"unit", "قطعة"},
                                                          {"sale_price", 1500 * i}}}}),
                            "item"));
  return s;
}

// A new book at `db`, the program started once on it to make the masters;
// call it under ASSERT_NO_FATAL_FAILURE.
inline void shop_new_book(const Sandbox& s, const std::string& db, ShopIds& ids) {
  LiveIpc p(s.tmp.path, s.env_db(db));
  ASSERT_TRUE(p.call("session"));
  auto c = Conn::open(db);
  ASSERT_TRUE(c);
  ids = shop_open(p, *c);
  ASSERT_EQ(p.finish(), 0) << p.err();
}

// One request and what its answer is.
struct Request {
  enum class Answer { Posted, PostedList, Other };
  std::string cmd{};
  Json args{};
  Answer answer = Answer::Other;
  std::string kind{};  // the kind of the document(s) a posting answers
  // What the shop remembers of an answered posting.
  enum class Pool { None, Sale, Purchase, Receipt, Payment, Voidable } pool = Pool::None;
  std::int64_t party = 0;
  std::int64_t item = 0;
  bool credit = false;
};

struct Posted {
  std::int64_t id = 0;
  std::int64_t party = 0;
  std::int64_t item = 0;
  bool credit = false;
};

class Shop {
 public:
  Shop(ShopIds ids, std::uint64_t seed, int first_month) : ids_(std::move(ids)), rng_(seed), month_(first_month) {}

  // The documents of the new month are dated in it; payroll and
  // depreciation come once a month.
  void month_next() {
    ++month_;
    payroll_done_ = depreciation_done_ = false;
  }
  std::string month() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", 2001 + month_ / 12, month_ % 12 + 1);
    return buf;
  }

  // Every request but the ones that only make sense now and then.
  Request next() {
    for (;;) {
      const int roll = pick(0, 99);
      if (roll < 20) return sale();
      if (roll < 32) return purchase();
      if (roll < 37 && !sales_.empty()) return sale_return();
      if (roll < 41 && !purchases_.empty()) return purchase_return();
      if (roll < 49) return voucher("customer_receipt", ids_.customers, "receipt", Request::Pool::Receipt);
      if (roll < 55) return voucher("supplier_payment", ids_.suppliers, "payment", Request::Pool::Payment);
      if (roll < 62 && (!receipts_.empty() || !payments_.empty())) return allocation();
      if (roll < 67) return count();
      if (roll < 75) return journal();
      if (roll < 78) return advance();
      if (roll < 81 && !payroll_done_) return payroll();
      if (roll < 84 && !depreciation_done_) return depreciation();
      if (roll < 85 && months_with_asset_ <= 0) return asset();
      if (roll < 95 && !voidable_.empty()) return void_one();
      if (roll < 96) return Request{.cmd = "backup_now", .args = Json::object()};
    }
  }

  // Remembers an answered posting. False when the answer is not one of the
  // forms the command gives.
  bool answered(const Request& r, const Json& answer) {
    if (!answer.contains("ok")) return answer.contains("err") && answer["err"].is_string();
    const Json& ok = answer["ok"];
    if (r.cmd == "payroll_post") payroll_done_ = true;
    if (r.cmd == "depreciation_post") depreciation_done_ = true;
    if (r.cmd == "asset_save") months_with_asset_ = 1100;
    if (r.answer == Request::Answer::Posted) {
      if (!ok.is_object() || !ok["id"].is_number_integer() || !ok["number"].is_number_integer()) return false;
      remember(r, ok["id"].get<std::int64_t>(), ok["number"].get<std::int64_t>());
    } else if (r.answer == Request::Answer::PostedList) {
      if (!ok.is_array()) return false;
      for (const Json& d : ok) {
        if (!d.is_object() || !d["id"].is_number_integer()) return false;
        remember(r, d["id"].get<std::int64_t>(), d["number"].get<std::int64_t>());
      }
    }
    return true;
  }

  const std::vector<Answered>& postings() const { return postings_; }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  template <class T>
  const T& one_of(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(pick(0, static_cast<int>(v.size()) - 1))];
  }
  std::string date() {
    char buf[8];
    std::snprintf(buf, sizeof buf, "-%02d", pick(1, 28));
    return month() + buf;
  }
  std::string last_day() { return month_end(month()); }

  void remember(const Request& r, std::int64_t id, std::int64_t number) {
    postings_.push_back({id, number, r.kind});
    const Posted p{id, r.party, r.item, r.credit};
    switch (r.pool) {
      case Request::Pool::Sale: sales_.push_back(p); break;
      case Request::Pool::Purchase: purchases_.push_back(p); break;
      case Request::Pool::Receipt: receipts_.push_back(p); break;
      case Request::Pool::Payment: payments_.push_back(p); break;
      default: break;
    }
    if (r.pool != Request::Pool::None) voidable_.push_back(id);
    if (r.cmd == "doc_void") {
      const std::int64_t target = r.args["id"].get<std::int64_t>();
      std::erase(voidable_, target);
      for (auto* pool : {&sales_, &purchases_, &receipts_, &payments_})
        std::erase_if(*pool, [&](const Posted& x) { return x.id == target; });
    }
  }

  Json line(std::int64_t item, int units, std::int64_t price) {
    return {{"item_id", item}, {"qty_milli", units * 1000}, {"price", price}};
  }

  Request trade(const char* kind, std::int64_t party, const char* payment, Json lines, std::optional<std::int64_t> ref,
                Request::Pool pool, std::int64_t item) {
    Json doc = {{"kind", kind}, {"date", date()}, {"party_id", party}, {"payment", payment}, {"lines", std::move(lines)}};
    if (ref) doc["ref_doc_id"] = *ref;
    return {"trade_post", {{"doc", doc}}, Request::Answer::Posted, kind, pool, party, item,
            std::string_view(payment) == "credit"};
  }

  Request sale() {
    const std::int64_t item = one_of(ids_.items);
    Json lines = Json::array({line(item, pick(1, 3), 2000 + pick(0, 3000))});
    if (pick(0, 2) == 0) lines.push_back(line(one_of(ids_.items), 1, 2500));
    return trade("sale", one_of(ids_.customers), pick(0, 1) ? "credit" : "cash", std::move(lines), std::nullopt,
                 Request::Pool::Sale, item);
  }
  Request purchase() {
    const std::int64_t item = one_of(ids_.items);
    return trade("purchase", one_of(ids_.suppliers), pick(0, 1) ? "credit" : "cash",
                 Json::array({line(item, pick(5, 20), 1000 + pick(0, 1000))}), std::nullopt, Request::Pool::Purchase,
                 item);
  }
  // One unit of the invoice's first item, on the same party and terms as a
  // cash return (the refund comes out of the cash box).
  Request sale_return() {
    const Posted& s = one_of(sales_);
    return trade("sale_return", s.party, "cash", Json::array({line(s.item, 1, 2000)}), s.id, Request::Pool::None,
                 s.item);
  }
  Request purchase_return() {
    const Posted& p = one_of(purchases_);
    return trade("purchase_return", p.party, "cash", Json::array({line(p.item, 1, 1000)}), p.id, Request::Pool::None,
                 p.item);
  }
  Request voucher(const char* vtype, const std::vector<std::int64_t>& parties, const char* kind, Request::Pool pool) {
    const std::int64_t party = one_of(parties);
    Json v = {{"vtype", vtype}, {"date", date()}, {"party_id", party}, {"amount", 1000 * pick(1, 20)}};
    if (pick(0, 3) == 0) v["cash_account_id"] = ids_.bank;
    return {"voucher_post", {{"voucher", v}}, Request::Answer::Posted, kind, pool, party, 0, false};
  }
  // A voucher's part to an invoice of its party: the invoice may be paid or
  // voided by now, so a refusal is one of the answers.
  Request allocation() {
    const bool receipt = payments_.empty() || (!receipts_.empty() && pick(0, 1) == 0);
    const Posted& v = one_of(receipt ? receipts_ : payments_);
    const auto& invoices = receipt ? sales_ : purchases_;
    std::int64_t invoice = 0;
    for (const Posted& i : invoices)
      if (i.party == v.party && i.credit) invoice = i.id;
    if (invoice == 0) return journal();
    return Request{.cmd = "allocate",
                   .args = {{"paymentId", v.id}, {"invoiceId", invoice}, {"amount", 100 * pick(1, 50)}}};
  }
  Request count() {
    Json lines = Json::array({{{"item_id", one_of(ids_.items)}, {"qty_milli", pick(0, 1) ? 500 : -500},
                               {"unit_cost", 1000}}});
    return {"adjustment_post", {{"date", date()}, {"note", "جرد"}, {"lines", lines}}, Request::Answer::Posted,
            "adjustment", Request::Pool::Voidable};
  }
  Request journal() {
    const std::int64_t amount = 100 * pick(1, 100);
    Json lines = Json::array({{{"account_id", ids_.rent}, {"debit", amount}, {"credit", 0}},
                              {{"account_id", ids_.cash}, {"debit", 0}, {"credit", amount}}});
    return {"journal_post", {{"date", date()}, {"memo", "إيجار"}, {"lines", lines}}, Request::Answer::Posted,
            "journal", Request::Pool::Voidable};
  }
  Request advance() {
    Json t = {{"kind", "advance"}, {"employee_id", one_of(ids_.employees)}, {"date", date()}, {"amount", 10000}};
    return {"employee_tx", {{"t", t}}, Request::Answer::Posted, "payment", Request::Pool::None};
  }
  Request payroll() {
    Json lines = Json::array();
    for (std::int64_t e : ids_.employees) lines.push_back({{"employee_id", e}});
    return {"payroll_post", {{"month", month()}, {"lines", lines}}, Request::Answer::Posted, "journal",
            Request::Pool::Voidable};
  }
  Request depreciation() {
    --months_with_asset_;
    return {"depreciation_post", {{"through", month()}}, Request::Answer::PostedList, "journal",
            Request::Pool::Voidable};
  }
  Request asset() {
    Json a = {{"name", "معدة " + month()}, {"acquired", month() + "-01"}, {"cost", 12000000}, {"life_months", 1200}};
    return Request{.cmd = "asset_save", .args = {{"id", nullptr}, {"asset", a}}};
  }
  Request void_one() {
    const std::int64_t target = one_of(voidable_);
    return {"doc_void", {{"id", target}, {"date", last_day()}, {"reason", "تجربة"}}, Request::Answer::Posted,
            "journal"};
  }

  ShopIds ids_;
  std::mt19937_64 rng_;
  int month_ = 0;
  bool payroll_done_ = false, depreciation_done_ = false;
  int months_with_asset_ = 0;
  std::vector<Answered> postings_;
  std::vector<Posted> sales_, purchases_, receipts_, payments_;
  std::vector<std::int64_t> voidable_;
};

// An answer that no posting may give, whatever happened: the database failed
// (a busy one included) or the handler failed unexpectedly.
inline bool failure_of_the_program(const Json& answer) {
  if (!answer.contains("err") || !answer["err"].is_string()) return false;
  const std::string text = answer["err"].get<std::string>();
  return text.starts_with("خطأ في قاعدة البيانات") || text.starts_with("خطأ غير متوقع");
}

}  // namespace testing_shop
