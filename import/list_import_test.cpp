// The list import on small grids over a fresh company: where the heading is
// found, what each row's checks report, and that the insert is all or
// nothing.
#include "import/list_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ledger/core/books_fixture.h"
#include "ledger/core/try.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

namespace {

// A row of text cells; "" is an Empty cell.
GridRow texts(std::initializer_list<const char*> cells) {
  GridRow r;
  for (const char* c : cells) r.push_back(*c ? text_cell(c) : Cell{});
  return r;
}

// The checked rows held for the assertions, as the preview walks them:
// the heading's columns, then each row list_check_rows gives, in grid order.
struct ListRows {
  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;
};

Result<ListRows> list_rows(Conn& c, ListKind kind, const Grid& g) {
  ListHeading heading = TRY(list_heading(kind, g));
  ListRows out;
  TRYV(list_check_rows(c, kind, g, heading, [&](ListRow& row) -> Status {
    out.rows.push_back(std::move(row));
    return {};
  }));
  out.columns = std::move(heading.columns);
  return out;
}

// The preview's labels of the columns, and its counts of rows without a
// problem and with one.
std::vector<std::string> labels(const ListRows& r) {
  std::vector<std::string> out;
  for (const ListColumn& c : r.columns) out.emplace_back(list_field_label(c.field));
  return out;
}
struct Counts {
  std::int64_t ok = 0;
  std::int64_t bad = 0;
};
Counts counts(const ListRows& r) {
  Counts n;
  for (const ListRow& row : r.rows) ++(row.error ? n.bad : n.ok);
  return n;
}

struct ListImport : ::testing::Test {
  Books b;

  ListRows rows_of(ListKind kind, const Grid& g) {
    auto r = list_rows(b.c, kind, g);
    EXPECT_TRUE(r) << (r ? "" : error_text(r.error()));
    return r ? *r : ListRows{};
  }
};

TEST_F(ListImport, FindsTheHeadingBelowATitleAndABlankRow) {
  const Grid g = {texts({"قايمة العملاء"}), GridRow{}, texts({"", " اسم العميل ", "PHONE"}), texts({"", "أحمد", "0100"})};
  const ListRows r = rows_of(ListKind::customers, g);
  EXPECT_EQ(labels(r), (std::vector<std::string>{"الاسم", "التليفون"}));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].row, 4u);
  EXPECT_EQ(r.rows[0].values, (std::vector<std::string>{"أحمد", "0100"}));
  EXPECT_EQ(r.rows[0].phone, "0100");
  EXPECT_FALSE(r.rows[0].address);
  EXPECT_FALSE(r.rows[0].error);
}

TEST_F(ListImport, NoNameColumnInTheFirstTenRowsFails) {
  Grid late(10, texts({"كلام"}));
  late.push_back(texts({"Name"}));
  late.push_back(texts({"x"}));
  for (const Grid& g : {Grid{}, Grid{texts({"التليفون", "العنوان"}), texts({"1", "2"})}, late}) {
    auto r = list_rows(b.c, ListKind::customers, g);
    ASSERT_FALSE(r);
    EXPECT_EQ(error_text(r.error()), kNoNameColumnText);
  }
  // The tenth row still counts.
  Grid tenth(9, texts({"كلام"}));
  tenth.push_back(texts({"Name"}));
  EXPECT_TRUE(list_rows(b.c, ListKind::customers, tenth));
}

TEST_F(ListImport, EachFieldTakesItsLeftmostColumnInTheKindsOrder) {
  const Grid g = {texts({"الحد الائتماني", "الاسم", "Address", "name", "سعر"}), texts({"5", "أ", "ب", "ج", "9"})};
  const ListRows customers = rows_of(ListKind::customers, g);
  ASSERT_EQ(customers.columns.size(), 3u);
  EXPECT_EQ(customers.columns[0].index, 1u);  // "الاسم" in B, not "name" in D
  EXPECT_EQ(labels(customers), (std::vector<std::string>{"الاسم", "العنوان", "الحد الائتماني"}));
  EXPECT_EQ(customers.rows[0].credit_limit, 500);

  // Suppliers have no credit limit, items no address.
  EXPECT_EQ(labels(rows_of(ListKind::suppliers, g)), (std::vector<std::string>{"الاسم", "العنوان"}));
  EXPECT_EQ(labels(rows_of(ListKind::items, g)), (std::vector<std::string>{"الاسم", "سعر البيع"}));
}

TEST_F(ListImport, RowsEmptyInEveryDetectedColumnAreLeftOut) {
  const Grid g = {texts({"الاسم", "التليفون", "ملاحظة"}), texts({"", "", "كلام"}), GridRow{}, texts({" ", "0100"})};
  const ListRows r = rows_of(ListKind::customers, g);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].row, 4u);
  EXPECT_EQ(r.rows[0].error, "الاسم فاضي");
}

TEST_F(ListImport, NumberCellsAndTexts) {
  struct Case {
    Cell cell;
    std::int64_t hundredths;
    const char* problem;  // "" for none
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {text_cell("١٢٫٥"), 1250, ""},
      {text_cell(" 1,250.5 "), 125050, ""},
      {text_cell("1.005"), 101, ""},  // as typed, not as the nearest double
      {number_cell(12.5), 1250, ""},
      {text_cell("   "), 0, ""},
      {Cell{}, 0, ""},
      {text_cell("abc"), 0, "سعر البيع: \"abc\" مش رقم"},
      {text_cell(" ۱۲ "), 0, "سعر البيع: \"۱۲\" مش رقم"},
      {number_cell(-5), 0, "سعر البيع سالب"},
      {text_cell("−٥"), 0, "سعر البيع سالب"},
      // Not finite: a problem, never the largest amount or a silent 0.
      {text_cell("inf"), 0, "سعر البيع: \"inf\" مش رقم"},
      {text_cell("-Infinity"), 0, "سعر البيع: \"-Infinity\" مش رقم"},
      {text_cell("nan"), 0, "سعر البيع: \"nan\" مش رقم"},
      {text_cell("1e400"), 0, "سعر البيع: \"1e400\" مش رقم"},
      {number_cell(inf), 0, "سعر البيع: \"inf\" مش رقم"},
      {number_cell(std::nan("")), 0, "سعر البيع: \"NaN\" مش رقم"},
      // Finite but beyond 64 bits once scaled: held at the bound.
      {number_cell(1e300), std::numeric_limits<std::int64_t>::max(), ""},
  };
  for (const Case& c : cases) {
    const Grid g = {texts({"سعر البيع"}), GridRow{c.cell}};
    std::vector<std::string> problems;
    EXPECT_EQ(list_number({{ListField::sale_price, 0}}, g, 1, ListField::sale_price, problems), c.hundredths)
        << c.cell.text << c.cell.number;
    EXPECT_EQ(problems, *c.problem ? std::vector<std::string>{c.problem} : std::vector<std::string>{})
        << c.cell.text << c.cell.number;
  }
  // No column, or a row too short for it: 0 without a problem.
  std::vector<std::string> problems;
  EXPECT_EQ(list_number({}, {texts({"1"})}, 0, ListField::sale_price, problems), 0);
  EXPECT_EQ(list_number({{ListField::sale_price, 3}}, {texts({"1"})}, 0, ListField::sale_price, problems), 0);
  EXPECT_TRUE(problems.empty());
}

TEST_F(ListImport, ItemRowsReadUnitPriceAndReorderLevel) {
  const Grid g = {texts({"الصنف", "الوحدة", "السعر", "حد الطلب"}), texts({"مسمار", "", "١٢٫٥", "2.5"}),
                  texts({"شاكوش", "علبة", "abc", "-1"})};
  const ListRows r = rows_of(ListKind::items, g);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].unit, "قطعة");
  EXPECT_EQ(r.rows[0].sale_price, 1250);
  EXPECT_EQ(r.rows[0].reorder_milli, 2500);
  EXPECT_FALSE(r.rows[0].error);
  EXPECT_EQ(r.rows[1].unit, "علبة");
  EXPECT_EQ(r.rows[1].error, "سعر البيع: \"abc\" مش رقم، حد الطلب سالب");
}

TEST_F(ListImport, NamesRepeatedInTheFileOrPresentInTheBooks) {
  ASSERT_TRUE(party_create(b.c, PartyKind::Customer, NewParty{"Sara Ali", {}, {}, 0}));
  ASSERT_TRUE(party_create(b.c, PartyKind::Customer, NewParty{"إيمان", {}, {}, 0}));
  ASSERT_TRUE(party_create(b.c, PartyKind::Supplier, NewParty{"مورد", {}, {}, 0}));
  const Grid g = {texts({"الاسم", "الحد الائتماني"}),
                  texts({"أحمد", "x"}),  // new, though with a bad number: later ones repeat it
                  texts({"احمد", ""}),
                  texts({"SARA_ALI", ""}),
                  texts({"ايمان", ""}),
                  texts({"مورد", ""}),  // a supplier's name is free for a customer
                  texts({"فاطمة", "y"}),
                  texts({"فاطمه", ""})};
  const ListRows r = rows_of(ListKind::customers, g);
  ASSERT_EQ(r.rows.size(), 7u);
  const std::optional<std::string> expected[] = {
      "الحد الائتماني: \"x\" مش رقم",
      "متكرر في الملف",
      "موجود بالفعل في البرنامج",
      "موجود بالفعل في البرنامج",
      std::nullopt,
      "الحد الائتماني: \"y\" مش رقم",
      "متكرر في الملف",
  };
  for (std::size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i].error, expected[i]) << r.rows[i].name;
  const Counts p = counts(r);
  EXPECT_EQ(p.ok, 1);
  EXPECT_EQ(p.bad, 6);

  // A bad number and a repeated name: both, the number first.
  const Grid both = {texts({"الاسم", "الحد الائتماني"}), texts({"علي", ""}), texts({"علي", "-"})};
  EXPECT_EQ(rows_of(ListKind::customers, both).rows[1].error, "الحد الائتماني: \"-\" مش رقم، متكرر في الملف");

  // ى and ي, and digits written either way, are other names here: the
  // searches read them as one, but the import's key unifies only the alef
  // forms and the taa marbuta.
  const ListRows spelt = rows_of(ListKind::customers, {texts({"الاسم"}), texts({"مصطفى"}), texts({"مصطفي"}),
                                                       texts({"محل ٥"}), texts({"محل 5"})});
  ASSERT_EQ(spelt.rows.size(), 4u);
  for (const auto& row : spelt.rows) EXPECT_EQ(row.error, std::nullopt) << row.name;

  // Items compare against the items.
  ASSERT_TRUE(item_create(b.c, NewItem{"Bolt", "قطعة", 0, 0, false}));
  EXPECT_EQ(rows_of(ListKind::items, {texts({"item"}), texts({" bolt "})}).rows[0].error, "موجود بالفعل في البرنامج");
}

TEST_F(ListImport, NamesTheBooksRefuseAreTheRowsProblems) {
  const std::string long_name(201, 'n'), long_address(201, 'a');
  Grid g = {texts({"الاسم", "التليفون", "العنوان"})};
  g.push_back(texts({long_name.c_str(), "", ""}));
  g.push_back(GridRow{text_cell(std::string("A\0B", 3)), Cell{}, Cell{}});
  g.push_back(texts({"\xE2\x80\xAE" "evil", "", ""}));
  g.push_back(texts({"سليم", "", long_address.c_str()}));
  g.push_back(texts({"عماد", std::string(201, '1').c_str(), ""}));
  g.push_back(texts({std::string(200, 'n').c_str(), "0100", std::string(200, 'a').c_str()}));
  const ListRows r = rows_of(ListKind::customers, g);
  ASSERT_EQ(r.rows.size(), 6u);
  const std::optional<std::string> expected[] = {
      "الاسم طويل أوي: أكتر من 200 حرف",
      "الاسم فيه حروف تحكم مش مسموح بيها",
      "الاسم فيه حروف تحكم مش مسموح بيها",
      "العنوان طويل أوي: أكتر من 200 حرف",
      "التليفون طويل أوي: أكتر من 200 حرف",
      std::nullopt,
  };
  for (std::size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i].error, expected[i]) << i;
  // Only the row within the rules goes in, and the apply goes through.
  EXPECT_EQ(list_apply_rows(b.c, ListKind::customers, g), 1);
  EXPECT_EQ(b.count("SELECT count(*) FROM parties"), 1);
  // The same for items, which have no phone or address.
  const ListRows items = rows_of(ListKind::items, {texts({"الصنف"}), texts({long_name.c_str()}), texts({"\x1B[1m"})});
  ASSERT_EQ(items.rows.size(), 2u);
  EXPECT_EQ(items.rows[0].error, "الاسم طويل أوي: أكتر من 200 حرف");
  EXPECT_EQ(items.rows[1].error, "الاسم فيه حروف تحكم مش مسموح بيها");
}

TEST_F(ListImport, InsertAddsTheCleanRowsAndSkipsTheOthers) {
  const Grid g = {texts({"الاسم", "التليفون", "العنوان", "الحد الائتماني"}), texts({"أحمد", "0100", "", "1500.5"}),
                  texts({"احمد", "", "", ""}), texts({"منى", "", "الجيزة", ""})};
  auto n = list_apply_rows(b.c, ListKind::customers, g);
  ASSERT_TRUE(n) << error_text(n.error());
  EXPECT_EQ(*n, 2);
  auto found = party_search(b.c, PartyKind::Customer, "");
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 2u);
  const PartyRow& ahmad = (*found)[0].name == "أحمد" ? (*found)[0] : (*found)[1];
  const PartyRow& mona = (*found)[0].name == "أحمد" ? (*found)[1] : (*found)[0];
  EXPECT_EQ(ahmad.phone, "0100");
  EXPECT_FALSE(ahmad.address);
  EXPECT_EQ(ahmad.credit_limit, 150050);
  EXPECT_EQ(mona.address, "الجيزة");
  EXPECT_FALSE(mona.phone);

  // Suppliers never take a credit limit; items take their fields.
  EXPECT_EQ(list_apply_rows(b.c, ListKind::suppliers, g), 2);
  EXPECT_EQ(b.count("SELECT count(*) FROM parties WHERE kind = 'supplier' AND credit_limit = 0"), 2);
  const Grid items = {texts({"الصنف", "الوحدة", "السعر", "حد الطلب"}), texts({"مسمار", "", "2.25", "1.5"})};
  EXPECT_EQ(list_apply_rows(b.c, ListKind::items, items), 1);
  auto list = item_list(b.c);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].unit, "قطعة");
  EXPECT_EQ((*list)[0].sale_price, 225);
  EXPECT_EQ((*list)[0].reorder_milli, 1500);
  EXPECT_FALSE((*list)[0].is_service);
}

TEST_F(ListImport, OneRowTheLedgerRefusesLeavesNothing) {
  // Clean in the preview, but beyond the amounts the books hold.
  const Grid g = {GridRow{}, texts({"الاسم", "الحد الائتماني"}), texts({"أحمد", "10"}), texts({"منى", "20000000000000"}),
                  texts({"علي", ""})};
  EXPECT_EQ(counts(rows_of(ListKind::customers, g)).bad, 0);
  auto n = list_apply_rows(b.c, ListKind::customers, g);
  ASSERT_FALSE(n);
  EXPECT_EQ(error_text(n.error()), "الصف 4 (منى): الرقم ده أكبر من المسموح بيه");
  EXPECT_EQ(b.count("SELECT count(*) FROM parties"), 0);
  EXPECT_FALSE(b.c.in_transaction());
}

}  // namespace
