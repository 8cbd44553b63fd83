/*
 * Pins down what json_read<T> accepts and the exact wording of what it refuses. Most tests are
 * tables: a row pairs an instance of refusal<T> with a JSON text and the answer wanted, and check
 * runs the rows one by one. The subjects are plain scalars, the records of records.h, and the
 * small Tag, Cell and Sheet types defined here for untagged choice. The last test goes through
 * arg_read, which puts the argument and command in front of the same refusals. The tests share no
 * state, so their order does not matter.
 */
#include "ledger/core/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ledger/core/records.h"

namespace {

// The reader's answer as one text: its refusal, or "ok" when it read.
template <class T>
std::string refusal(const char* json) {
  // The value read is dropped, so a row that wants "ok" proves acceptance only. Tests that care
  // about the value call json_read themselves.
  auto r = json_read<T>(Json::parse(json));
  return r ? std::string("ok") : r.error();
}

using Reader = std::string (*)(const char*);

// Every instance of refusal has the same signature whatever its T, so plain function pointers let
// one table mix readers of different types.
struct Case {
  Reader read;
  const char* json;
  const char* want;
};

// EXPECT, not ASSERT, so one failing row does not hide the rows after it; the JSON printed with
// the failure tells which row it was.
void check(std::initializer_list<Case> cases) {
  // The reader returns a std::string, so this compares text with text although want is a bare
  // pointer.
  for (const auto& c : cases) EXPECT_EQ(c.read(c.json), c.want) << c.json;
}

// An untagged enumeration whose alternatives overlap: an integer would also
// read as a float, and a one-field record also from a one-element array.
struct Tag {
  std::string tag;
};
using Cell = std::variant<std::monostate, std::int64_t, double, std::string, Tag>;

// Holds a Cell in the two places where null means different things: in the list it is an element,
// in the optional it is no value.
struct Sheet {
  std::vector<Cell> cells;
  std::optional<Cell> note;
};

}  // namespace

// The specialisations stand outside the unnamed namespace because the templates belong to the
// global one, and before the first read that would instantiate them.
template <>
struct RecordDef<Tag> {
  static constexpr std::string_view name = "Tag";
  // The field is required, so an empty object or empty array is no Tag; the untagged test below
  // counts on that.
  static inline const auto fields = std::tuple{field_required("tag", &Tag::tag)};
};
// Only the name is given here, for the refusal text. The alternatives and the order of trying them
// come from the std::variant itself.
template <>
struct UntaggedDef<Cell> {
  static constexpr std::string_view name = "Cell";
};
template <>
struct RecordDef<Sheet> {
  static constexpr std::string_view name = "Sheet";
  static inline const auto fields =
      std::tuple{field_required("cells", &Sheet::cells), field_optional("note", &Sheet::note)};
};

TEST(JsonParse, MembersSortedByKeyAndRepeatedKeyKeepsLastValue) {
  // The reader's precedence rules rest on these two properties of Json.
  Json v = Json::parse(R"({"b":1,"a":2,"Z":0,"a":3})");
  // Keys sort by byte: "Z" is 90 and "a" is 97, so "Z" comes first though it was written third.
  EXPECT_EQ(json_dump(v), R"({"Z":0,"a":3,"b":1})");
  // The later value replaces the earlier one whole; an object and an array under the same key are
  // not merged.
  Json nested = Json::parse(R"({"a":{"x":1},"a":[5]})");
  EXPECT_EQ(json_dump(nested), R"({"a":[5]})");
}

// Two kinds of refusal are told apart. A number held as floating point is an invalid type, even
// 5.0, which is whole; an integer outside the range is an invalid value. So 9223372036854775808,
// which still fits 64 unsigned bits, is an integer refused for its value, while one below the
// lowest i64 fits no 64-bit integer and is refused as a float.
TEST(RecordReader, IntegerRefusals) {
  // Refusals show the number as rewritten from its value, not as it was typed: 1.5e3 appears as
  // 1500.0, and 18446744073709551616 as its shortest digits padded with zeros,
  // 18446744073709552000.0.
  check({
      {refusal<std::int64_t>, "5", "ok"},
      {refusal<std::int64_t>, "-9223372036854775808", "ok"},
      {refusal<std::int64_t>, "9223372036854775807", "ok"},
      {refusal<std::int64_t>, "5.0", "invalid type: floating point `5.0`, expected i64"},
      {refusal<std::int64_t>, "0.1", "invalid type: floating point `0.1`, expected i64"},
      {refusal<std::int64_t>, "1.5e3", "invalid type: floating point `1500.0`, expected i64"},
      {refusal<std::int64_t>, "-2.5", "invalid type: floating point `-2.5`, expected i64"},
      {refusal<std::int64_t>, "1e20", "invalid type: floating point `100000000000000000000.0`, expected i64"},
      {refusal<std::int64_t>, "1e-7", "invalid type: floating point `0.0000001`, expected i64"},
      {refusal<std::int64_t>, "9223372036854775808",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {refusal<std::int64_t>, "18446744073709551615",
       "invalid value: integer `18446744073709551615`, expected i64"},
      // Beyond 64 bits a number is read as floating point.
      {refusal<std::int64_t>, "18446744073709551616",
       "invalid type: floating point `18446744073709552000.0`, expected i64"},
      {refusal<std::int64_t>, "-9223372036854775809",
       "invalid type: floating point `-9223372036854776000.0`, expected i64"},
      {refusal<std::int64_t>, "null", "invalid type: null, expected i64"},
      {refusal<std::int64_t>, "true", "invalid type: boolean `true`, expected i64"},
      {refusal<std::int64_t>, "\"5\"", "invalid type: string \"5\", expected i64"},
      {refusal<std::int64_t>, "[5]", "invalid type: sequence, expected i64"},
      {refusal<std::int64_t>, "{}", "invalid type: map, expected i64"},
      {refusal<std::int32_t>, "-2147483648", "ok"},
      {refusal<std::int32_t>, "2147483648", "invalid value: integer `2147483648`, expected i32"},
      {refusal<std::int32_t>, "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
      {refusal<std::int32_t>, "2025.0", "invalid type: floating point `2025.0`, expected i32"},
      {refusal<std::uint32_t>, "4294967295", "ok"},
      {refusal<std::uint32_t>, "4294967296", "invalid value: integer `4294967296`, expected u32"},
      {refusal<std::uint32_t>, "-1", "invalid value: integer `-1`, expected u32"},
  });
  // The rows above show only that the limits are accepted; these two lines check that they also
  // arrive unchanged.
  EXPECT_EQ(*json_read<std::int64_t>(Json::parse("-9223372036854775808")), INT64_MIN);
  EXPECT_EQ(*json_read<std::uint32_t>(Json::parse("4294967295")), 4294967295u);
}

// There is no conversion between kinds: 1 is not true and "true" is not a boolean. An optional
// lets null through and otherwise refuses in the words of its inner type. A list stops at its
// first bad element, so [1, 2.5, true] reports 2.5 and never gets to true.
TEST(RecordReader, ScalarAndListRefusals) {
  check({
      {refusal<std::string>, "5", "invalid type: integer `5`, expected a string"},
      {refusal<std::string>, "null", "invalid type: null, expected a string"},
      {refusal<bool>, "1", "invalid type: integer `1`, expected a boolean"},
      {refusal<bool>, "\"true\"", "invalid type: string \"true\", expected a boolean"},
      {refusal<bool>, "false", "ok"},
      {refusal<std::optional<std::string>>, "null", "ok"},
      {refusal<std::optional<std::string>>, "false", "invalid type: boolean `false`, expected a string"},
      {refusal<std::vector<std::int64_t>>, "{}", "invalid type: map, expected a sequence"},
      {refusal<std::vector<std::int64_t>>, "null", "invalid type: null, expected a sequence"},
      {refusal<std::vector<std::int64_t>>, "[1, 2.5, true]", "invalid type: floating point `2.5`, expected i64"},
  });
}

TEST(RecordReader, StringsShownEscaped) {
  check({
      {refusal<std::int64_t>, R"("a\"b\\c\nd\te\rf")", R"(invalid type: string "a\"b\\c\nd\te\rf", expected i64)"},
      {refusal<std::int64_t>, R"("\u0000\u0001\u001f\u007f\u0085")",
       R"(invalid type: string "\0\u{1}\u{1f}\u{7f}\u{85}", expected i64)"},
      {refusal<std::int64_t>, R"("خصم 5% — é")", R"(invalid type: string "خصم 5% — é", expected i64)"},
      {refusal<std::int64_t>, R"("")", R"(invalid type: string "", expected i64)"},
  });
}

// The text has the shortest digits that read back to the same double, no exponent, and at least
// one digit after the point. Negative zero keeps its sign, which a plain comparison with 0 would
// lose.
TEST(RecordReader, FloatText) {
  struct {
    double v;
    const char* want;
  } cases[] = {{5.0, "5.0"},       {0.1, "0.1"},         {1500.0, "1500.0"}, {-0.0, "-0.0"},
               {0.0, "0.0"},       {123.456, "123.456"}, {1e-7, "0.0000001"}, {2.5e-3, "0.0025"},
               {1e21, "1000000000000000000000.0"},      {0.30000000000000004, "0.30000000000000004"}};
  for (const auto& c : cases) EXPECT_EQ(json_float_text(c.v), c.want) << c.want;
  // A one, 300 zeros and ".0" make 303 characters. The double nearest 1e300 is not exactly that
  // number, so the zeros are padding after the shortest digits, not its exact decimal expansion.
  EXPECT_EQ(json_float_text(1e300), "1" + std::string(300, '0') + ".0");
}

// In the first row "amount" sorts before "vtype", so "x" is reported although the bad vtype is
// written first and is also the record's first field. Refusals from nested lines carry neither the
// line's position nor the key that led to it.
TEST(RecordReader, ObjectMembersInKeyOrderThenMissingFieldsInFieldOrder) {
  check({
      // Of two bad members the one whose key sorts first is reported.
      {refusal<Voucher>, R"({"vtype":1,"amount":"x","date":"2025-01-01"})",
       R"(invalid type: string "x", expected i64)"},
      {refusal<TradeDoc>, R"({"kind":"bogus","date":5,"payment":"cash","lines":[]})",
       "invalid type: integer `5`, expected a string"},
      // Byte order: an upper-case key sorts before every lower-case one, and
      // names no field, so it is passed over whatever it holds.
      {refusal<Voucher>, R"({"Amount":"x","vtype":"expense","date":"d","amount":1})", "ok"},
      // A bad value is reported before any missing field.
      {refusal<Voucher>, R"({"note":5})", "invalid type: integer `5`, expected a string"},
      // Missing fields in the record's order, not in key order.
      {refusal<Voucher>, R"({"date":"2025-01-01"})", "missing field `vtype`"},
      {refusal<Voucher>, R"({"vtype":"expense","date":"2025-01-01"})", "missing field `amount`"},
      {refusal<TradeDoc>, "{}", "missing field `kind`"},
      {refusal<TradeDoc>, R"({"kind":"sale","date":"d","payment":"cash"})", "missing field `lines`"},
      // Keys are matched exactly.
      {refusal<Voucher>, R"({"vtype":"expense","date":"d","Amount":1})", "missing field `amount`"},
      // A repeated key keeps its last value.
      {refusal<Voucher>, R"({"vtype":"expense","date":"d","amount":"x","amount":5})", "ok"},
      {refusal<Voucher>, R"({"vtype":"expense","date":"d","amount":5,"amount":null})",
       "invalid type: null, expected i64"},
      // Keys that name no field are passed over without looking at them.
      {refusal<TradeDoc>,
       R"({"kind":"sale","date":"d","payment":"cash","lines":[],"id":{"x":[1.5]},"total":"x"})", "ok"},
      // A nested record's refusal ends the reading.
      {refusal<TradeDoc>,
       R"({"kind":"sale","date":"d","payment":"cash","lines":[{"qty_milli":1,"price":1},{"price":1}]})",
       "missing field `qty_milli`"},
      {refusal<TradeDoc>, R"({"kind":"sale","date":"d","payment":"cash","lines":[{"qty_milli":1,"price":1.5}]})",
       "invalid type: floating point `1.5`, expected i64"},
      {refusal<TradeDoc>, R"({"kind":"sale","date":"d","payment":"cash","lines":{}})",
       "invalid type: map, expected a sequence"},
  });
}

// The name in these refusals is RecordDef<T>::name. Arrays have no row here because they are a
// second accepted form of a record. In the list, {"account_id":1} is already a whole JLine, so the
// 2 is what fails.
TEST(RecordReader, OtherValuesForARecord) {
  check({
      {refusal<Voucher>, "5", "invalid type: integer `5`, expected struct Voucher"},
      {refusal<Voucher>, "null", "invalid type: null, expected struct Voucher"},
      {refusal<TradeDoc>, R"("sale")", R"(invalid type: string "sale", expected struct TradeDoc)"},
      {refusal<Opening>, "true", "invalid type: boolean `true`, expected struct Opening"},
      {refusal<std::vector<JLine>>, R"([{"account_id":1}, 2])", "invalid type: integer `2`, expected struct JLine"},
  });
}

// Elements fill fields by position. When the array is too short, the length reported is the
// position, counted from 0, of the first required field left without an element, not the array's
// own length: for a Voucher given two elements, positions 2 to 4 are optional and amount at 5 is
// required, hence 5. When it is too long, the real length is reported.
TEST(RecordReader, ArrayInFieldOrder) {
  check({
      {refusal<OpeningEmployee>, "[7]", "ok"},
      {refusal<OpeningParty>, "[7]", "invalid length 1, expected struct OpeningParty with 2 elements"},
      {refusal<OpeningParty>, "[]", "invalid length 0, expected struct OpeningParty with 2 elements"},
      // The description at position 2 has a default; qty_milli at 3 has none.
      {refusal<TradeLine>, "[null, null]", "invalid length 3, expected struct TradeLine with 6 elements"},
      {refusal<TradeLine>, "[]", "invalid length 3, expected struct TradeLine with 6 elements"},
      {refusal<TradeLine>, "[1, null, \"x\", 1000, 250, 0, 9]", "invalid length 7, expected fewer elements in array"},
      // Elements are read before the length is judged.
      {refusal<TradeLine>, "[1, null, \"x\", 1000, 2.5, 0, 9]", "invalid type: floating point `2.5`, expected i64"},
      // null only where the field is optional.
      {refusal<TradeLine>, "[null, null, null, 1, 1]", "invalid type: null, expected a string"},
      {refusal<TradeLine>, "[null, null, \"\", 1, 1, null]", "invalid type: null, expected i64"},
      {refusal<Voucher>, R"(["expense", "d"])", "invalid length 5, expected struct Voucher with 7 elements"},
      {refusal<Voucher>, R"(["expense", "d", null, null, null, 100])", "ok"},
  });
  // Five elements for six fields: discount_bp has a default, so it may be left off the end and
  // comes out as 0.
  auto line = json_read<TradeLine>(Json::parse("[1, null, \"x\", 1000, 250]"));
  ASSERT_TRUE(line) << line.error();
  EXPECT_EQ(*line, (TradeLine{1, std::nullopt, "x", 1000, 250, 0}));
}

TEST(RecordReader, Choices) {
  // Repeats the names of ChoiceDef<VoucherType> in their order, so a change to that list must be
  // made here too.
  const std::string thirteen =
      "one of `customer_receipt`, `other_revenue`, `partner_deposit`, `loan_received`, `discount_allowed`, "
      "`bad_debt`, `supplier_payment`, `expense`, `partner_withdrawal`, `loan_repayment`, "
      "`fixed_asset_purchase`, `transfer`, `discount_earned`";
  // Names match by exact case, so "Expense" is as unknown as a name that is not in the list at
  // all.
  EXPECT_EQ(refusal<VoucherType>(R"("Expense")"), "unknown variant `Expense`, expected " + thirteen);
  EXPECT_EQ(refusal<VoucherType>(R"("reversal")"), "unknown variant `reversal`, expected " + thirteen);
  // A choice is either its text or a map with that text as single key and null as content. The
  // name is judged before the content: {"cheque":5} is refused for the name, {"credit":5} for the
  // 5. Two names are joined by "or"; longer lists start with "one of".
  check({
      {refusal<Payment>, R"("cheque")", "unknown variant `cheque`, expected `cash` or `credit`"},
      {refusal<TradeKind>, R"("")",
       "unknown variant ``, expected one of `sale`, `sale_return`, `purchase`, `purchase_return`"},
      {refusal<Payment>, R"({"credit":null})", "ok"},
      {refusal<Payment>, R"({"credit":5})", "invalid type: integer `5`, expected unit"},
      {refusal<Payment>, R"({"credit":{}})", "invalid type: map, expected unit"},
      {refusal<Payment>, R"({"cheque":5})", "unknown variant `cheque`, expected `cash` or `credit`"},
      {refusal<Payment>, "{}", "invalid value: map, expected map with a single key"},
      {refusal<Payment>, R"({"cash":null,"credit":null})", "invalid value: map, expected map with a single key"},
      {refusal<Payment>, "5", "invalid type: integer `5`, expected string or map"},
      {refusal<Payment>, "null", "invalid type: null, expected string or map"},
      {refusal<Payment>, R"(["cash"])", "invalid type: sequence, expected string or map"},
  });
  EXPECT_EQ(*json_read<VoucherType>(Json::parse(R"("expense")")), VoucherType::Expense);
  EXPECT_EQ(*json_read<Payment>(Json::parse(R"({"credit":null})")), Payment::Credit);
  // The same name tables are used without JSON here. An unknown text then gives nullopt instead of
  // a message.
  EXPECT_EQ(choice_text(TradeKind::PurchaseReturn), "purchase_return");
  EXPECT_EQ(choice_from_text<VoucherType>("discount_earned"), VoucherType::DiscountEarned);
  EXPECT_EQ(choice_from_text<VoucherType>("reversal"), std::nullopt);
}

// Alternatives are tried in the variant's order, so int64 has to stand before double: the double
// reader accepts 5 as well and would otherwise take every integer. 5.0 is refused as an integer
// and falls through to index 2, and ["t"] reaches Tag through the array form of a record.
TEST(RecordReader, UntaggedTakesTheFirstAlternativeThatReads) {
  struct {
    const char* json;
    std::size_t index;
  } reads[] = {
      {"null", 0},
      {"5", 1},
      {"-5", 1},
      {"5.0", 2},
      {"9223372036854775808", 2},  // beyond i64, so the float takes it
      {R"("x")", 3},
      {R"({"tag":"t"})", 4},
      {R"(["t"])", 4},
  };
  for (const auto& c : reads) {
    auto r = json_read<Cell>(Json::parse(c.json));
    // ASSERT, because the next line looks inside the result; a refusal ends the test here.
    ASSERT_TRUE(r) << c.json << ": " << r.error();
    EXPECT_EQ(r->index(), c.index) << c.json;
  }
  // std::get throws when another alternative is held, so these lines check the choice again along
  // with the value.
  EXPECT_EQ(std::get<std::int64_t>(*json_read<Cell>(Json::parse("-5"))), -5);
  EXPECT_EQ(std::get<double>(*json_read<Cell>(Json::parse("2.5"))), 2.5);
  EXPECT_EQ(std::get<Tag>(*json_read<Cell>(Json::parse(R"(["t"])"))).tag, "t");

  // One text serves all the rows, since it names the enum and nothing of the input.
  const char* none = "data did not match any variant of untagged enum Cell";
  check({
      // The alternatives' own refusals are not shown, only the enum's.
      {refusal<Cell>, "true", none},
      {refusal<Cell>, "[]", none},
      {refusal<Cell>, R"({"tag":5})", none},
      {refusal<Cell>, "{}", none},
      // Inside a list and a record the enum's refusal is the record's.
      {refusal<Sheet>, R"({"cells":[1, "x", null, false]})", none},
      {refusal<Sheet>, R"({"cells":[1], "note":[1, 2]})", none},
      {refusal<Sheet>, R"({"cells":[], "note":null})", "ok"},
      {refusal<double>, "5", "ok"},
      {refusal<double>, R"("9")", "invalid type: string \"9\", expected f64"},
      {refusal<double>, "null", "invalid type: null, expected f64"},
      {refusal<std::monostate>, "0", "invalid type: integer `0`, expected unit"},
  });
  // An optional enum reads null as none, not as the value-less alternative.
  auto sheet = json_read<Sheet>(Json::parse(R"({"cells":[null], "note":null})"));
  ASSERT_TRUE(sheet) << sheet.error();
  EXPECT_EQ(sheet->note, std::nullopt);
  // A null in a list counts as an element; at(0) would throw if it had been dropped.
  EXPECT_EQ(sheet->cells.at(0).index(), 0u);
}

TEST(ArgRead, WrapsRefusalsWithKeyAndCommand) {
  // One set of arguments serves most of the cases below. It has no "doc" and no "q", which the
  // cases of an absent argument need.
  Json args = Json::parse(R"({"voucher":{"vtype":"expense","date":"2025-01-01","note":null,"amount":5},
                              "partyId":null,"docId":"7","lines":[{"account_id":3,"debit":100}]})");
  // note may be left out of a voucher but not be null, so this null is what gets refused; the rest
  // of the voucher reads.
  auto v = arg_read<Voucher>(args, "voucher_post", "voucher");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), "invalid args `voucher` for command `voucher_post`: invalid type: null, expected a string");

  // The argument is there and a field inside it is not, so the reader's "missing field" is
  // wrapped. Compare the next case, where the argument itself is absent.
  Json no_amount = Json::parse(R"({"voucher":{"vtype":"expense","date":"2025-01-01"}})");
  EXPECT_EQ(arg_read<Voucher>(no_amount, "voucher_post", "voucher").error(),
            "invalid args `voucher` for command `voucher_post`: missing field `amount`");

  // The inner message already names the command and key, and gets the same prefix as other
  // refusals, so both appear twice.
  EXPECT_EQ(arg_read<TradeDoc>(args, "trade_post", "doc").error(),
            "invalid args `doc` for command `trade_post`: command trade_post missing required key doc");
  EXPECT_EQ(arg_read<std::int64_t>(args, "doc_get", "docId").error(),
            "invalid args `docId` for command `doc_get`: invalid type: string \"7\", expected i64");

  // An optional argument may be absent or null.
  auto party = arg_read<std::optional<std::int64_t>>(args, "open_invoices", "partyId");
  // Two layers: party tells whether the read succeeded, *party whether there was a value.
  ASSERT_TRUE(party);
  EXPECT_EQ(*party, std::nullopt);
  auto absent = arg_read<std::optional<std::string>>(args, "x", "q");
  ASSERT_TRUE(absent);
  EXPECT_EQ(*absent, std::nullopt);
  // The same null that passed as an optional above is refused here: the type asked for decides,
  // not the argument.
  EXPECT_EQ(arg_read<std::int64_t>(args, "doc_get", "partyId").error(),
            "invalid args `partyId` for command `doc_get`: invalid type: null, expected i64");

  auto lines = arg_read<std::vector<JLine>>(args, "journal_post", "lines");
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ(*lines, (std::vector<JLine>{{3, std::nullopt, std::nullopt, 100, 0, ""}}));
}
