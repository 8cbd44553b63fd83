/*
 * Reads the master-data records from JSON and checks the values of accepted input and the exact
 * wording of refusals. Objects are matched by key and arrays by position, and both forms are
 * tried.
 */
#include "ledger/master/master_records.h"

#include <gtest/gtest.h>

namespace {

template <class T>
std::string refusal(const char* json) {
  auto r = json_read<T>(Json::parse(json));
  // The marker for an accepted input matches no expected message, so a missing refusal shows up as
  // a mismatch.
  return r ? std::string("<read>") : r.error();
}

}  // namespace

TEST(MasterRecords, ReadsObjectsWithDefaults) {
  auto a = json_read<NewAccount>(Json::parse(R"({"code":"1103","name":"بنك","type":"asset","category":"","x":[1]})"));
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->code, "1103");
  EXPECT_FALSE(a->is_cash);

  // A null phone and an absent address both read as nullopt.
  auto p = json_read<NewParty>(Json::parse(R"({"name":"أحمد","phone":null})"));
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->phone, std::nullopt);
  EXPECT_EQ(p->address, std::nullopt);
  EXPECT_EQ(p->credit_limit, 0);

  // An array may stop after its required fields; the ones left out take their defaults.
  auto i = json_read<NewItem>(Json::parse(R"(["زيت","لتر"])"));
  ASSERT_TRUE(i) << i.error();
  EXPECT_EQ(i->unit, "لتر");
  EXPECT_EQ(i->sale_price, 0);
  EXPECT_EQ(i->reorder_milli, 0);
  EXPECT_FALSE(i->is_service);

  auto full = json_read<NewItem>(Json::parse(R"(["توصيل","مرة",500,0,true])"));
  ASSERT_TRUE(full) << full.error();
  EXPECT_TRUE(full->is_service);
  EXPECT_EQ(full->sale_price, 500);

  EXPECT_EQ(json_read<PartyKind>(Json::parse(R"("supplier")")), PartyKind::Supplier);
  EXPECT_EQ(json_read<PartyKind>(Json::parse(R"("customer")")), PartyKind::Customer);
}

TEST(MasterRecords, Refusals) {
  EXPECT_EQ(refusal<NewAccount>(R"({"code":"1","name":"n","type":"asset","category":"c","is_cash":1})"),
            "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(refusal<NewAccount>(R"({"code":"1","name":"n","type":"asset"})"), "missing field `category`");
  // Three elements stop short of the required category. An array is refused by its length, with
  // the defaulted is_cash counted among the 5, where the object above named the field.
  EXPECT_EQ(refusal<NewAccount>(R"(["1","n","asset"])"), "invalid length 3, expected struct NewAccount with 5 elements");
  EXPECT_EQ(refusal<NewParty>(R"({"name":"n","phone":5})"), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(refusal<NewParty>(R"([])"), "invalid length 0, expected struct NewParty with 4 elements");
  EXPECT_EQ(refusal<NewParty>(R"(["n",null,null,0,1])"), "invalid length 5, expected fewer elements in array");
  // credit_limit has a default but is not optional, so an absent key is fine and a null is not.
  EXPECT_EQ(refusal<NewParty>(R"({"name":"n","credit_limit":null})"), "invalid type: null, expected i64");
  EXPECT_EQ(refusal<NewItem>(R"({"name":"n","unit":"u","sale_price":1.5})"),
            "invalid type: floating point `1.5`, expected i64");
  EXPECT_EQ(refusal<NewItem>(R"({"name":"n","unit":"u","is_service":null})"),
            "invalid type: null, expected a boolean");
  EXPECT_EQ(refusal<NewItem>(R"("زيت")"), "invalid type: string \"زيت\", expected struct NewItem");
  EXPECT_EQ(refusal<PartyKind>(R"("Customer")"), "unknown variant `Customer`, expected `customer` or `supplier`");
}
