#pragma once
// The ERP workbook as the import reads it, beyond its sheet names (in
// import/erp_book.h): the row where data starts, which column holds what, the
// labels it knows, and how one cell becomes an amount, a quantity, a rate or
// a date. Every rule of the file format lives here, so that the import
// itself reads as the steps it takes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "import/cell.h"
#include "import/erp_book.h"
#include "ledger/core/money.h"
#include "ledger/core/records.h"

// Rows 1 to 5 of every list sheet are headings.
inline constexpr std::uint64_t kErpFirstRow = 6;

// ---- Readings of one cell ------------------------------------------------

// cell_number × 100 (hundredths), × 1000 (thousandths) and × 10000 (basis
// points of a fraction such as 0.14), rounded half away from zero; NaN is 0
// and values past the 64-bit range saturate.
Money erp_money(const Cell& cell);
std::int64_t erp_qty(const Cell& cell);
std::int64_t erp_rate(const Cell& cell);

inline constexpr std::string_view kDateNotUnderstood = "التاريخ مش مفهوم";

// A date cell: a serial day number from 1 on, a text in one of the forms the
// interface accepts (yyyy-mm-dd, d/m/yyyy with "/", "." or "-", Arabic-Indic
// digits allowed) or a text holding such a serial. None for anything else,
// an empty cell among them: no cell silently becomes 1899-12-30.
std::optional<std::string> erp_date(const Cell& cell);

// A master-data date that does not read stops the import with this text:
// الشيت "<sheet>" صف <row>: التاريخ مش مفهوم
std::string erp_date_refusal(std::string_view sheet, std::uint64_t row);

// ---- The settings sheet --------------------------------------------------

namespace erp_settings {
inline constexpr std::uint64_t company = 4;      // B4, text
inline constexpr std::uint64_t vat = 6;          // B6, rate
inline constexpr std::uint64_t start = 7;        // B7, date
inline constexpr std::uint64_t emp_ins = 25;     // B25, rate
inline constexpr std::uint64_t employer_ins = 26;  // B26, rate
inline constexpr std::uint64_t dep_rule = 36;    // B36, text
inline constexpr std::string_view column = "B";
inline constexpr std::string_view dep_next_month = "الشهر التالي";
}  // namespace erp_settings
// The settings rows the layout reads: 1 to 36 (B36 the last).
inline constexpr std::uint64_t kErpSettingsRows = 36;

// A settings cell holding an account code, and the setting it links.
struct ErpLink {
  std::uint64_t row;
  std::string_view key;
};
// B30..B32, always.
std::span<const ErpLink> erp_equity_links();
// B18..B22, with the employee sheets.
std::span<const ErpLink> erp_payroll_links();
// B33, B34, with the asset sheet.
std::span<const ErpLink> erp_asset_links();

// The VAT cell in basis points: a fraction (0.14) or, above 1, a percentage
// (14); both give 1400. An empty cell gives 0. None below 0 or above 100.
std::optional<std::int64_t> erp_vat_bp(const Cell& cell);
inline constexpr std::string_view kVatRefusal = "الإعدادات B6: نسبة الضريبة لازم بين صفر و100%";

// ---- The chart -----------------------------------------------------------

// "أصول" asset, "خصوم" liability, "حقوق ملكية" equity, "إيرادات" revenue,
// anything else expense; the account type text of the ledger.
std::string_view account_type_from_label(std::string_view label);
inline constexpr std::string_view kCashCategory = "نقدية وبنوك";

// ---- Trade sheets --------------------------------------------------------

// The columns of one trade sheet; an empty text where the sheet has none.
struct TradeSheet {
  std::string_view sheet;
  TradeKind kind;
  int order;  // rank on one date: see erp_documents.h
  std::string_view item, qty, price, discount, ref, date, number, party, payment, cash;
};
// In the order they are collected: purchases, sales returns, sales,
// purchase returns.
std::span<const TradeSheet> erp_trade_sheets();

inline constexpr std::string_view kCashPayment = "نقدي";

// The first word of the text (split at white space) that begins with "S-" or
// "P-": the number of the invoice a return is made against.
std::optional<std::string> return_reference(std::string_view text);

// ---- Voucher sheets ------------------------------------------------------

enum class ErpPartyOf { None, Customers, Suppliers };
struct VoucherLabel {
  std::string_view label;
  VoucherType type;
  ErpPartyOf party;
};
// One of the thirteen voucher labels, or null.
const VoucherLabel* voucher_label_find(std::string_view label);
inline constexpr std::string_view kAdvanceLabel = "سلفة موظف";
inline constexpr std::string_view kSalaryPaymentLabel = "صرف مرتب";

// ---- Columns of the list sheets (the key column first) -------------------

namespace erp_chart {
inline constexpr std::string_view code = "A", name = "B", type = "C", category = "D", debit = "E", credit = "F";
}
namespace erp_customers {
inline constexpr std::string_view name = "B", phone = "C", address = "D", credit_limit = "E", balance = "F";
}
namespace erp_suppliers {
inline constexpr std::string_view name = "B", phone = "C", address = "D", balance = "E";
}
namespace erp_items {
inline constexpr std::string_view name = "B", unit = "C", qty = "D", unit_cost = "E", sale_price = "L",
                                  reorder = "M";
}
namespace erp_stock_counts {
inline constexpr std::string_view item = "C", date = "A", label = "B", qty = "E", note = "H";
}
namespace erp_vouchers {
inline constexpr std::string_view label = "C", date = "A", number = "B", party = "E", account = "F",
                                  amount = "H", cash = "J", note = "K";
}
namespace erp_payroll {
inline constexpr std::string_view name = "B", date = "A", basic = "D", extra = "G", employee_ins = "I", tax = "J",
                                  advance = "K", other = "L", employer_ins = "N";
}
namespace erp_employees {
inline constexpr std::string_view name = "B", job = "C", hired = "D", basic = "E", allowances = "F",
                                  advance = "G", salary_due = "H";
}
namespace erp_assets {
inline constexpr std::string_view label = "A", name = "B", category = "C", acquired = "D", cost = "E",
                                  salvage = "F", life_years = "G";
}
namespace erp_journal {
inline constexpr std::string_view code = "C", date = "A", key = "B", debit = "E", credit = "F";
}
