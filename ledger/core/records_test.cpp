/*
 * Checks the tables of records.h from the outside: JSON text goes in, and a whole record or the
 * exact refusal comes out. read_ok serves the cases that must read and read_err those that must
 * not. Comparing whole records also catches a value that lands in the wrong member or a default
 * that changes.
 */
#include "ledger/core/records.h"

#include <gtest/gtest.h>

namespace {

// A refusal is reported as a failure but does not end the test: the caller gets T{} instead, so
// the type needs a default constructor and nothing looks into an empty result.
template <class T>
T read_ok(const char* json) {
  auto r = json_read<T>(Json::parse(json));
  EXPECT_TRUE(r) << json << ": " << (r ? "" : r.error());
  return r ? *r : T{};
}

template <class T>
std::string read_err(const char* json) {
  auto r = json_read<T>(Json::parse(json));
  return r ? std::string("ok") : r.error();
}

}  // namespace

TEST(Records, TradeDocWholeWithNestedLines) {
  // The two lines leave out different fields: the first has no account_id or description, the
  // second no item_id or discount_bp, so both optional and default fields are tried inside a list.
  auto d = read_ok<TradeDoc>(R"({"kind":"sale_return","date":"2025-03-01","party_id":4,"payment":"credit",
      "cash_account_id":null,"ref_doc_id":9,"note":"مرتجع","discount":150,
      "lines":[{"item_id":2,"qty_milli":1500,"price":1000,"discount_bp":500},
               {"account_id":31,"description":"نقل","qty_milli":1000,"price":2500}]})");
  // Filled by position, so this follows the member order of the structs and must change with it.
  TradeDoc want{TradeKind::SaleReturn, "2025-03-01", 4, Payment::Credit, std::nullopt, 9, "مرتجع", 150,
                {{2, std::nullopt, "", 1500, 1000, 500}, {std::nullopt, 31, "نقل", 1000, 2500, 0}}};
  EXPECT_EQ(d, want);
}

TEST(Records, AbsentAndNullOptionalsGiveTheSameRecord) {
  auto absent = read_ok<TradeDoc>(R"({"kind":"sale","date":"d","payment":"cash","lines":[]})");
  auto null = read_ok<TradeDoc>(R"({"kind":"sale","date":"d","payment":"cash","lines":[],
      "party_id":null,"cash_account_id":null,"ref_doc_id":null})");
  EXPECT_EQ(absent, null);
  EXPECT_EQ(absent.party_id, std::nullopt);
  EXPECT_EQ(absent.cash_account_id, std::nullopt);
  EXPECT_EQ(absent.ref_doc_id, std::nullopt);
  EXPECT_EQ(absent.note, "");
  EXPECT_EQ(absent.discount, 0);
}

// A field with a default gets it only when the key is absent. A null that is present goes to the
// field's own reader, which refuses it as it would any null.
TEST(Records, DefaultsRefuseNull) {
  EXPECT_EQ(read_ok<Voucher>(R"({"vtype":"expense","date":"d","amount":5})").note, "");
  EXPECT_EQ(read_err<Voucher>(R"({"vtype":"expense","date":"d","amount":5,"note":null})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(read_err<TradeDoc>(R"({"kind":"sale","date":"d","payment":"cash","lines":[],"discount":null})"),
            "invalid type: null, expected i64");
  EXPECT_EQ(read_err<Opening>(R"({"date":"d","accounts":[],"items":null})"),
            "invalid type: null, expected a sequence");
}

TEST(Records, LinesAndTheirPresence) {
  EXPECT_EQ(read_ok<TradeLine>(R"({"item_id":1,"qty_milli":2,"price":3})").discount_bp, 0);
  EXPECT_EQ(read_err<TradeLine>(R"({"item_id":1,"price":3})"), "missing field `qty_milli`");

  // A negative quantity reads: -500 thousandths is half a unit less.
  EXPECT_EQ(read_ok<AdjustLine>(R"({"item_id":1,"qty_milli":-500,"unit_cost":null})"),
            (AdjustLine{1, -500, std::nullopt}));
  EXPECT_EQ(read_ok<AdjustLine>(R"({"item_id":1,"qty_milli":-500})"), (AdjustLine{1, -500, std::nullopt}));
  EXPECT_EQ(read_ok<AdjustLine>(R"([1, 250, 1200])"), (AdjustLine{1, 250, 1200}));
  EXPECT_EQ(read_err<OpeningItem>(R"({"item_id":1,"qty_milli":5})"), "missing field `unit_cost`");
  EXPECT_EQ(read_err<OpeningItem>(R"({"item_id":1,"qty_milli":5,"unit_cost":null})"),
            "invalid type: null, expected i64");

  EXPECT_EQ(read_ok<JLine>(R"({"account_id":12})"), (JLine{12, std::nullopt, std::nullopt, 0, 0, ""}));
  // Object and array forms may be mixed in one list. [2,5,null,0,100] is account 2, party 5, no
  // employee, debit 0 and credit 100, with the memo left off.
  EXPECT_EQ(read_ok<std::vector<JLine>>(R"([{"account_id":1,"debit":100,"memo":"x"},[2,5,null,0,100]])"),
            (std::vector<JLine>{{1, std::nullopt, std::nullopt, 100, 0, "x"}, {2, 5, std::nullopt, 0, 100, ""}}));
}

TEST(Records, Opening) {
  auto o = read_ok<Opening>(R"({"date":"2025-01-01","accounts":[]})");
  EXPECT_EQ(o, (Opening{"2025-01-01", {}, {}, {}, {}}));
  EXPECT_EQ(read_err<Opening>(R"({"date":"2025-01-01"})"), "missing field `accounts`");

  auto full = read_ok<Opening>(R"({"date":"2025-01-01",
      "accounts":[{"account_id":1,"debit":500},[2,0,500]],
      "parties":[{"party_id":3,"balance":-700}],
      "items":[[4,2000,350]],
      "employees":[[7],{"employee_id":8,"advance":100}]})");
  Opening want{"2025-01-01",
               {{1, 500, 0}, {2, 0, 500}},
               {{3, -700}},
               {{4, 2000, 350}},
               {{7, 0, 0}, {8, 0, 100}}};
  EXPECT_EQ(full, want);
  // A refusal from deep inside comes up unchanged: it names OpeningParty, not the key "parties".
  EXPECT_EQ(read_err<Opening>(R"({"date":"d","accounts":[],"parties":[[7]]})"),
            "invalid length 1, expected struct OpeningParty with 2 elements");
}

TEST(Records, EveryVoucherTypeReadsByItsText) {
  // Runs over the names list itself, so a new type is covered without a change here. At i = 7 the
  // text is "expense" and must read as the enumerator with value 7.
  for (std::size_t i = 0; i < ChoiceDef<VoucherType>::names.size(); ++i) {
    std::string json = R"({"vtype":")" + std::string(ChoiceDef<VoucherType>::names[i]) +
                       R"(","date":"d","amount":1})";
    auto v = json_read<Voucher>(Json::parse(json));
    ASSERT_TRUE(v) << json;
    EXPECT_EQ(v->vtype, static_cast<VoucherType>(i));
  }
  // Checks fixed enumerators against texts written out here, independent of the list.
  EXPECT_EQ(choice_text(VoucherType::FixedAssetPurchase), "fixed_asset_purchase");
  EXPECT_EQ(choice_text(Payment::Credit), "credit");
}
