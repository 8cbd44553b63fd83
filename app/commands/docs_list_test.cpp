#include "app/commands/docs_list.h"

#include <gtest/gtest.h>

#include <set>

#include "app/dispatch/testing_books.h"

namespace {

Json list_args(const std::string& kind, const std::string& search, std::int64_t offset, std::int64_t limit) {
  return {{"kind", kind}, {"search", search}, {"offset", offset}, {"limit", limit}};
}

std::vector<std::int64_t> numbers(const Json& page) {
  std::vector<std::int64_t> out;
  for (const auto& r : page["rows"]) out.push_back(r["number"].get<std::int64_t>());
  return out;
}

// Documents written straight into the table: the list reads only their
// headers, and this way each name is exactly what the case needs.
struct ListBooks : TestBooks {
  void doc(const char* kind, std::int64_t number, std::optional<std::int64_t> party, const std::string& note,
           std::optional<std::int64_t> employee = std::nullopt) {
    ASSERT_TRUE(sql_run(conn(),
                        "INSERT INTO docs (kind, number, date, party_id, employee_id, note, total) "
                        "VALUES (?1, ?2, '2024-01-01', ?3, ?4, ?5, ?2 * 100)",
                        kind, number, party, employee, note));
  }
};

TEST(DocsList, SearchReadsTheNumberOrMatchesTheNameLiterally) {
  ListBooks b;
  const auto acme = b.customer("Acme 12 Trading");
  const auto pct = b.customer("Fifty% Off");
  const auto under = b.customer("a_b store");
  const auto plain = b.customer("aXb store");
  ASSERT_TRUE(sql_run(b.conn(), "INSERT INTO employees (code, name) VALUES ('E001', 'Mona 12')"));
  const auto mona = b.conn().last_insert_id();

  b.doc("sale", 1, acme, "note with 99");
  b.doc("sale", 2, pct, "");
  b.doc("sale", 3, under, "");
  b.doc("sale", 4, plain, "");
  b.doc("sale", 12, std::nullopt, "");            // found by its number only
  b.doc("sale", 13, std::nullopt, "order 12 of may");  // no party: the note is its name
  b.doc("sale", 14, std::nullopt, "", mona);      // the employee's name
  b.doc("sale", 15, std::nullopt, "zz note", mona);  // the employee's name, not the note
  b.doc("sale", 16, acme, "", mona);                 // the party's name, not the employee's
  b.doc("sale", 99, std::nullopt, "");
  b.doc("purchase", 12, std::nullopt, "");        // another kind

  struct Case {
    const char* search;
    std::vector<std::int64_t> numbers;
  } cases[] = {
      {"", {99, 16, 15, 14, 13, 12, 4, 3, 2, 1}},
      {" \t12\u00a0 ", {16, 15, 14, 13, 12, 1}},  // trimmed, by number and by names holding 12
      {"mona", {15, 14}},
      {"zz", {}},
      {"+12", {12}},
      // No document has a negative number; names are compared as keys, in
      // which a hyphen is a space, so "-1" is held by a word starting with 1.
      {"-1", {16, 15, 14, 13, 1}},
      {"%", {2}},
      // An underscore is no wildcard: as a key it is the space it stands for.
      {"_", {16, 15, 14, 13, 4, 3, 2, 1}},
      {"a_b", {3}},
      {"a-b", {3}},
      {"axb", {4}},
      {"99", {99}},  // a document's note is not searched when it has a party
      {"ACME", {16, 1}},
      {"1 2", {}},
      {"99999999999999999999", {}},  // beyond 64 bits: no number
  };
  for (const auto& c : cases) {
    Json page = b.ok("docs_list", list_args("sale", c.search, 0, 50));
    EXPECT_EQ(numbers(page), c.numbers) << "search '" << c.search << "'";
    EXPECT_EQ(page["total"], c.numbers.size()) << c.search;
  }
  Json none = b.ok("docs_list", list_args("Sale", "", 0, 50));
  EXPECT_EQ(none, Json::parse(R"({"total":0,"rows":[]})"));
}

TEST(DocsList, ANameIsFoundHoweverItIsSpelt) {
  ListBooks b;
  const auto ahmed = b.customer("أحمد علي");
  const auto mostafa = b.customer("مصطفى");
  ASSERT_TRUE(sql_run(b.conn(), "INSERT INTO employees (code, name) VALUES ('E001', 'إيمان')"));
  const auto iman = b.conn().last_insert_id();
  b.doc("sale", 1, ahmed, "");
  b.doc("sale", 2, mostafa, "");
  b.doc("sale", 3, std::nullopt, "", iman);
  b.doc("sale", 4, std::nullopt, "إبريق للمحل");  // no party: the note is its name
  b.doc("sale", 5, ahmed, "");
  b.doc("sale", 12, std::nullopt, "");

  struct Case {
    std::vector<const char*> spellings;
    std::vector<std::int64_t> numbers;
  } cases[] = {
      {{"أحمد", "احمد", "إحمد", "احمد علي"}, {5, 1}},
      {{"مصطفى", "مصطفي"}, {2}},
      {{"إيمان", "ايمان"}, {3}},
      {{"إبريق", "ابريق"}, {4}},
      {{"12", "١٢", "۱۲"}, {12}},
  };
  for (const auto& c : cases) {
    for (const char* s : c.spellings) {
      Json page = b.ok("docs_list", list_args("sale", s, 0, 50));
      EXPECT_EQ(numbers(page), c.numbers) << "search '" << s << "'";
      EXPECT_EQ(page["total"], c.numbers.size()) << s;
    }
  }
}

TEST(DocsList, PagesAreClampedAndCountedOnce) {
  ListBooks b;
  ASSERT_TRUE(b.conn().exec("BEGIN"));
  for (int n = 1; n <= 501; ++n) b.doc("journal", n, std::nullopt, "");
  ASSERT_TRUE(b.conn().exec("COMMIT"));

  struct Case {
    std::int64_t offset, limit;
    std::int64_t first;  // number of the first row
    std::size_t rows;
  } cases[] = {
      {0, 0, 501, 1}, {0, -7, 501, 1}, {-5, 2, 501, 2}, {0, 1000, 501, 500}, {0, 500, 501, 500},
      {500, 10, 1, 1}, {3, 2, 498, 2},
  };
  for (const auto& c : cases) {
    Json page = b.ok("docs_list", list_args("journal", "", c.offset, c.limit));
    EXPECT_EQ(page["total"], 501) << c.offset << "/" << c.limit;
    ASSERT_EQ(page["rows"].size(), c.rows) << c.offset << "/" << c.limit;
    EXPECT_EQ(page["rows"][0]["number"], c.first) << c.offset << "/" << c.limit;
  }
  // Pages follow each other without a gap or an overlap.
  std::set<std::int64_t> seen;
  for (std::int64_t offset = 0; offset < 501; offset += 200)
    for (auto n : numbers(b.ok("docs_list", list_args("journal", "", offset, 200)))) EXPECT_TRUE(seen.insert(n).second);
  EXPECT_EQ(seen.size(), 501u);
}

TEST(DocsList, RowsCarryTheNameTotalAndVoidedFlag) {
  ListBooks b;
  const auto acme = b.customer("Acme");
  b.doc("sale", 1, acme, "ignored");
  b.doc("sale", 2, std::nullopt, "");
  const auto second = b.conn().last_insert_id();
  ASSERT_TRUE(sql_run(b.conn(),
                      "INSERT INTO docs (kind, number, date, voucher_type, ref_doc_id) "
                      "VALUES ('journal', 1, '2024-01-02', 'reversal', ?1)",
                      second));
  EXPECT_EQ(b.call("docs_list", list_args("sale", "", 0, 10)).json,
            R"({"total":2,"rows":[{"id":)" + std::to_string(second) +
                R"(,"number":2,"date":"2024-01-01","party":null,"total":200,"voided":true},{"id":)" +
                std::to_string(second - 1) + R"(,"number":1,"date":"2024-01-01","party":"Acme","total":100,"voided":false}]})");
}

TEST(DocsList, ArgumentsAreAllRequired) {
  TestBooks b;
  EXPECT_EQ(b.err("docs_list", {{"kind", "sale"}, {"search", ""}, {"offset", 0}}),
            "invalid args `limit` for command `docs_list`: command docs_list missing required key limit");
  EXPECT_EQ(b.err("docs_list", {{"kind", "sale"}, {"search", 12}, {"offset", 0}, {"limit", 1}}),
            "invalid args `search` for command `docs_list`: invalid type: integer `12`, expected a string");
}

TEST(SearchNumber, TakesAnOptionalSignAndDigitsWithin64Bits) {
  struct Case {
    const char* text;
    std::int64_t n;
  } cases[] = {
      {"12", 12},   {"+12", 12}, {"-12", -12}, {"007", 7},   {"", -1},      {"+", -1},
      {"-", -1},    {"+-1", -1}, {"1.5", -1},  {"1e3", -1},  {"١٢", 12}, {"-۱۲", -12}, {"١.٥", -1},
      {"9223372036854775807", INT64_MAX},     {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(search_number(c.text), c.n) << c.text;
}

}  // namespace
