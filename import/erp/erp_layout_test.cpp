/*
 * Checks the readings of erp_layout.h that turn cells and labels into dates, basis points and
 * ledger terms, along with depreciation_limit_month. The date, VAT and depreciation tests each
 * walk a table of inputs and expected results with EXPECT, so one wrong row does not hide the rows
 * after it. The tests share no state and can run in any order.
 */
#include "import/erp/erp_layout.h"

#include <gtest/gtest.h>

#include "import/cell_printer.h"
#include "import/erp/erp_import.h"

namespace {


TEST(ErpLayout, DateCellsReadAsSerialsOrAsTheTypedFormsAndNothingElse) {
  struct Case {
    Cell cell;
    std::optional<std::string> date;
  };
  // A time of day is dropped: 45292.75 is still 2024-01-01. Slashes mean day first, so 2024/03/05
  // gives none, as do a two-digit year and a day its month does not have.
  const Case cases[] = {
      {number_cell(45292), "2024-01-01"},
      {number_cell(45292.75), "2024-01-01"},
      {text_cell(" 2024-03-05 "), "2024-03-05"},
      {text_cell("2024-3-5"), "2024-03-05"},
      {text_cell("5/3/2024"), "2024-03-05"},
      {text_cell("05.03.2024"), "2024-03-05"},
      {text_cell("5-3-2024"), "2024-03-05"},
      {text_cell("٥/٣/٢٠٢٤"), "2024-03-05"},
      {text_cell("45292"), "2024-01-01"},  // a serial kept as text
      {text_cell("29/2/2023"), std::nullopt},
      {text_cell("31/4/2024"), std::nullopt},
      {text_cell("2024/03/05"), std::nullopt},
      {text_cell("5/3/24"), std::nullopt},
      {text_cell("امبارح"), std::nullopt},
      {text_cell("0000-01-01"), std::nullopt},
      {text_cell(""), std::nullopt},
      {Cell{}, std::nullopt},  // never 1899-12-30
      {number_cell(0), std::nullopt},
      {number_cell(-3), std::nullopt},
      {number_cell(1e12), std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(erp_date(k.cell), k.date) << ::testing::PrintToString(k.cell);
}

TEST(ErpLayout, TheVatCellIsAFractionOrAPercentage) {
  struct Case {
    Cell cell;
    std::optional<std::int64_t> bp;
  };
  // Exactly 1 still counts as a fraction, so it gives 10000 (100%) and not 100 (1%).
  const Case cases[] = {
      {number_cell(0.14), 1400}, {number_cell(14), 1400},       {text_cell("14"), 1400},
      {number_cell(14.5), 1450}, {number_cell(0.145), 1450},    {Cell{}, 0},
      {number_cell(1), 10000},   {number_cell(100), 10000},     {number_cell(100.5), std::nullopt},
      {number_cell(-0.14), std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(erp_vat_bp(k.cell), k.bp) << ::testing::PrintToString(k.cell);
}

TEST(ErpLayout, LabelsAndReferences) {
  EXPECT_EQ(account_type_from_label("أصول"), "asset");
  EXPECT_EQ(account_type_from_label("خصوم"), "liability");
  EXPECT_EQ(account_type_from_label("حقوق ملكية"), "equity");
  EXPECT_EQ(account_type_from_label("إيرادات"), "revenue");
  EXPECT_EQ(account_type_from_label("مصروفات"), "expense");
  EXPECT_EQ(account_type_from_label(""), "expense");

  // The prefix must begin a word, so XS-1 gives none, while a bare S- is taken. With two
  // references the first wins.
  EXPECT_EQ(return_reference("مرتجع من S-1001"), "S-1001");
  EXPECT_EQ(return_reference("P-7 و S-2"), "P-7");
  EXPECT_EQ(return_reference("S-"), "S-");
  EXPECT_EQ(return_reference("1001"), std::nullopt);
  EXPECT_EQ(return_reference("XS-1"), std::nullopt);

  ASSERT_NE(voucher_label_find("دفع لمورد"), nullptr);
  EXPECT_EQ(voucher_label_find("دفع لمورد")->party, ErpPartyOf::Suppliers);
  EXPECT_EQ(voucher_label_find(kAdvanceLabel), nullptr);
}

TEST(ErpLayout, DepreciationRunsToTheLastDocumentButNotAYearPastTheStart) {
  struct Case {
    const char *start, *last, *month;
  };
  // From the first anniversary of the start on, the result stays at the eleventh month after the
  // starting month: 2025-03-15 gives 2025-02, though 2025-03-14 gives its own month, 2025-03.
  const Case cases[] = {
      {"2024-01-01", "2026-05-10", "2024-12"}, {"2024-01-01", "2024-06-30", "2024-06"},
      {"2024-03-15", "2025-03-14", "2025-03"}, {"2024-03-15", "2025-03-15", "2025-02"},
      {"2024-01-01", "2024-12-31", "2024-12"},
  };
  for (const Case& k : cases) EXPECT_EQ(depreciation_limit_month(k.start, k.last), k.month) << k.start << " " << k.last;
}

}  // namespace
