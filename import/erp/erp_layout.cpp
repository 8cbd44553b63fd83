/*
 * Turns the cells, labels and free text of an ERP workbook into the values the ledger works with:
 * integer amounts, ISO dates, VAT basis points, account types and voucher types. The cell readers
 * scale numbers to integers or try a cell as a date in several forms, and return an empty optional
 * where nothing usable is found. Constant tables pair numbers with account keys, give the column
 * letters of the four trade sheets and map voucher labels to ledger types. Nothing here keeps
 * state or touches the database, so the functions can be called in any order.
 */
#include "import/erp/erp_layout.h"

#include <array>
#include <cmath>
#include <vector>

#include "import/conversions.h"
#include "import/saturating.h"
#include "ledger/core/text.h"

namespace {

// The Arabic-Indic digits ٠..٩ (U+0660..U+0669) as 0..9; everything else kept.
std::string ascii_digits(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // In UTF-8 these digits are the byte 0xD9 followed by 0xA0 to 0xA9, so ٣ (D9 A3) becomes '3'.
    // Other letters also start with 0xD9; they fail the second test and are copied byte by byte.
    if (b0 == 0xD9 && i + 1 < s.size()) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b1 >= 0xA0 && b1 <= 0xA9) {
        out.push_back(static_cast<char>('0' + (b1 - 0xA0)));
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

bool all_digits(std::string_view s) {
  // An empty part is refused here, which is what rejects a date such as "1//2024".
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

std::string two(std::string_view digits) { return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits); }

// yyyy-m-d, or d/m/yyyy with "/", "." or "-" between the parts.
std::optional<std::string> date_of_text(std::string_view typed) {
  const std::string t = ascii_digits(typed);
  std::vector<std::string_view> parts;
  std::vector<char> seps;
  std::size_t from = 0;
  // The loop runs one step past the last character so that the final part, which no separator
  // follows, is pushed too. The parts are views into `t`, which must outlive them.
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == '/' || t[i] == '.' || t[i] == '-') {
      parts.push_back(std::string_view(t).substr(from, i - from));
      if (i < t.size()) seps.push_back(t[i]);
      from = i + 1;
    }
  }
  if (parts.size() != 3) return std::nullopt;
  for (auto p : parts)
    if (!all_digits(p)) return std::nullopt;
  auto short_part = [](std::string_view p) { return p.size() == 1 || p.size() == 2; };
  std::string text;
  // Three parts guarantee two separators, so both `seps` reads are in range. Year-first is taken
  // only with dashes; otherwise the day comes first, so "1/6/2023" becomes 2023-06-01, not 6
  // January.
  if (parts[0].size() == 4 && seps[0] == '-' && seps[1] == '-' && short_part(parts[1]) && short_part(parts[2])) {
    text = std::string(parts[0]) + "-" + two(parts[1]) + "-" + two(parts[2]);
  } else if (parts[2].size() == 4 && short_part(parts[0]) && short_part(parts[1])) {
    text = std::string(parts[2]) + "-" + two(parts[1]) + "-" + two(parts[0]);
  } else {
    return std::nullopt;
  }
  // The pattern checks only lengths and digits, so a day such as 31/2/2024 gets this far and the
  // calendar check has to refuse it.
  if (text.starts_with("0000") || !date_valid(text)) return std::nullopt;
  return text;
}

std::optional<std::string> date_of_serial(double serial) {
  if (!(serial >= 1)) return std::nullopt;  // NaN too
  return excel_date(serial);
}

constexpr std::array<ErpLink, 3> kEquityLinks{{{30, "acc.capital"}, {31, "acc.retained"}, {32, "acc.partners"}}};
constexpr std::array<ErpLink, 5> kPayrollLinks{{{18, "acc.salaries"},
                                                {19, "acc.salaries_payable"},
                                                {20, "acc.payroll_deductions"},
                                                {21, "acc.advances"},
                                                {22, "acc.employer_ins"}}};
constexpr std::array<ErpLink, 2> kAssetLinks{{{33, "acc.accum_dep"}, {34, "acc.dep_expense"}}};

//                               item qty  price disc ref  date number party pay  cash
constexpr std::array<TradeSheet, 4> kTradeSheets{{
    {erp_sheet::purchases, TradeKind::Purchase, 0, "F", "G", "H", "", "", "O", "P", "Q", "R", "X"},
    {erp_sheet::sale_returns, TradeKind::SaleReturn, 1, "F", "G", "I", "J", "Q", "S", "T", "U", "V", "AB"},
    {erp_sheet::sales, TradeKind::Sale, 2, "F", "G", "I", "J", "", "S", "T", "U", "V", "AB"},
    {erp_sheet::purchase_returns, TradeKind::PurchaseReturn, 3, "F", "G", "H", "", "O", "P", "Q", "R", "S", "Y"},
}};

// Labels are matched whole, so the spaces and parentheses are part of the key.
constexpr std::array<VoucherLabel, 13> kVoucherLabels{{
    {"قبض من عميل", VoucherType::CustomerReceipt, ErpPartyOf::Customers},
    {"إيراد آخر", VoucherType::OtherRevenue, ErpPartyOf::None},
    {"إيداع شريك", VoucherType::PartnerDeposit, ErpPartyOf::None},
    {"استلام قرض", VoucherType::LoanReceived, ErpPartyOf::None},
    {"خصم مسموح به (عميل)", VoucherType::DiscountAllowed, ErpPartyOf::Customers},
    {"دين معدوم (عميل)", VoucherType::BadDebt, ErpPartyOf::Customers},
    {"دفع لمورد", VoucherType::SupplierPayment, ErpPartyOf::Suppliers},
    {"مصروف", VoucherType::Expense, ErpPartyOf::None},
    {"سحب شريك", VoucherType::PartnerWithdrawal, ErpPartyOf::None},
    {"سداد قرض", VoucherType::LoanRepayment, ErpPartyOf::None},
    {"شراء أصل ثابت", VoucherType::FixedAssetPurchase, ErpPartyOf::None},
    {"تحويل بين حسابات نقدية", VoucherType::Transfer, ErpPartyOf::None},
    {"خصم مكتسب (مورد)", VoucherType::DiscountEarned, ErpPartyOf::Suppliers},
}};

}  // namespace

// The factor sets the unit: 12.5 becomes 1250 as money, 12500 as a quantity and 125000 as a rate.
Money erp_money(const Cell& cell) { return saturating_scale(cell_number(cell), 100); }
std::int64_t erp_qty(const Cell& cell) { return saturating_scale(cell_number(cell), 1000); }
std::int64_t erp_rate(const Cell& cell) { return saturating_scale(cell_number(cell), 10000); }

std::optional<std::string> erp_date(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return std::nullopt;
    case Cell::Kind::Number: return date_of_serial(cell.number);
    case Cell::Kind::Text: {
      const std::string t = cell_text(cell);
      // The date forms go first; text that is just a number, such as "45292", has no three parts
      // and falls through to be read as a serial, 2024-01-01.
      if (auto d = date_of_text(t)) return d;
      if (auto n = parse_number(t)) return date_of_serial(*n);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string erp_date_refusal(std::string_view sheet, std::uint64_t row) {
  return "الشيت \"" + std::string(sheet) + "\" صف " + std::to_string(row) + ": " + std::string(kDateNotUnderstood);
}

// The spans view constant tables with static storage, so callers may keep them.
std::span<const ErpLink> erp_equity_links() { return kEquityLinks; }
std::span<const ErpLink> erp_payroll_links() { return kPayrollLinks; }
std::span<const ErpLink> erp_asset_links() { return kAssetLinks; }

std::optional<std::int64_t> erp_vat_bp(const Cell& cell) {
  const double v = cell_number(cell);
  // A cell that gives no number means no VAT, whereas a rate outside 0 to 100 gives nullopt, which
  // the caller must treat as a refusal.
  if (std::isnan(v)) return 0;
  if (v < 0 || v > 100) return std::nullopt;
  // Both ways of typing a rate are accepted: 14 and 0.14 each give 1400. Exactly 1 counts as a
  // fraction, so it means 100 % (10000), not 1 %.
  return v > 1 ? saturating_scale(v, 100) : saturating_scale(v, 10000);
}

std::string_view account_type_from_label(std::string_view label) {
  if (label == "أصول") return "asset";
  if (label == "خصوم") return "liability";
  if (label == "حقوق ملكية") return "equity";
  if (label == "إيرادات") return "revenue";
  // Any label not matched exactly above, an empty one included, is taken as an expense.
  return "expense";
}

std::span<const TradeSheet> erp_trade_sheets() { return kTradeSheets; }

// Returns the first word that starts with "S-" or "P-", up to the next white space: "مرتجع S-2
// تالف" gives "S-2". Punctuation stuck to the end stays in the result, and a word such as "(S-2"
// is passed over.
std::optional<std::string> return_reference(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Skip the white space before a word, then take the word.
    std::size_t start = i;
    char32_t c = utf8_next(text, i);
    // `utf8_next` has already moved `i` past this space, so the loop still advances.
    if (is_unicode_space(c)) continue;
    std::size_t end = i;
    while (end < text.size()) {
      // Reads ahead on a copy, so that `end` stays before the space that closes the word.
      std::size_t next = end;
      if (is_unicode_space(utf8_next(text, next))) break;
      end = next;
    }
    std::string_view word = text.substr(start, end - start);
    if (word.starts_with("S-") || word.starts_with("P-")) return std::string(word);
    i = end;
  }
  return std::nullopt;
}

const VoucherLabel* voucher_label_find(std::string_view label) {
  for (const VoucherLabel& v : kVoucherLabels)
    if (v.label == label) return &v;
  // An unknown label gives null, so callers must test the result before using it.
  return nullptr;
}
