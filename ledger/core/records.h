/*
 * Pairs each plain struct with a RecordDef table tying JSON keys to members, and each enumeration
 * with a ChoiceDef list of its texts. Tables are found by type, so the lines inside a TradeDoc are
 * read by the table of TradeLine. The order of a table counts twice: it gives the positions when a
 * record arrives as an array, and the order in which missing fields are reported. A required field
 * must be present, an optional one may be absent or null, and a default one may be absent but not
 * null.
 */
#pragma once
// The records in which a document arrives to be posted: a trade document with
// its lines, a voucher, stock-count lines, journal lines and the opening
// balances. The document commands read them from JSON with json_read<T> (the
// tables below are their JSON form); the import builds them in memory. They
// carry the shape of the data only: the posting functions check the rules.
// Amounts are hundredths, quantities thousandths, rates basis points.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/record_reader.h"

// The enumerators carry no text; names are matched to them by position, so SaleReturn, value 1, is
// names[1], "sale_return". A new enumerator needs its name at the same place in the ChoiceDef
// list.
enum class TradeKind { Sale, SaleReturn, Purchase, PurchaseReturn };
enum class Payment { Cash, Credit };
// Thirteen values, 0 to 12, in the order of the names below: FixedAssetPurchase is 10 and
// names[10] is "fixed_asset_purchase". Reordering one list without the other would silently give a
// voucher another type.
enum class VoucherType {
  CustomerReceipt,
  OtherRevenue,
  PartnerDeposit,
  LoanReceived,
  DiscountAllowed,
  BadDebt,
  SupplierPayment,
  Expense,
  PartnerWithdrawal,
  LoanRepayment,
  FixedAssetPurchase,
  Transfer,
  DiscountEarned,
};

template <>
struct ChoiceDef<TradeKind> {
  // The size is written out by hand. Too many names do not compile, but too few do and leave an
  // empty name at the end, so change the size together with the list.
  static constexpr std::array<std::string_view, 4> names{"sale", "sale_return", "purchase", "purchase_return"};
};
template <>
struct ChoiceDef<Payment> {
  static constexpr std::array<std::string_view, 2> names{"cash", "credit"};
};
// Only the types a user may enter; "reversal" and the types of payroll,
// depreciation and disposals are written by the program itself.
template <>
struct ChoiceDef<VoucherType> {
  // This order is also the one in which a refusal lists the accepted names to the user.
  static constexpr std::array<std::string_view, 13> names{
      "customer_receipt", "other_revenue",      "partner_deposit", "loan_received",  "discount_allowed",
      "bad_debt",         "supplier_payment",   "expense",         "partner_withdrawal", "loan_repayment",
      "fixed_asset_purchase", "transfer",       "discount_earned"};
};

// With the units above, qty_milli 1500 is 1.5 units, price 1000 is 10.00 and discount_bp 500 is 5
// %. Both ids are optional on their own, so a line with neither or with both still reads.
struct TradeLine {
  std::optional<std::int64_t> item_id;
  std::optional<std::int64_t> account_id;
  std::string description;
  // The zero matters only for lines built in memory; from JSON the quantity has to be given.
  std::int64_t qty_milli = 0;
  std::int64_t price = 0;
  std::int64_t discount_bp = 0;
  // The defaulted comparison takes in each member, also ones added later. The struct stays an
  // aggregate, so code that fills it by position depends on the member order.
  bool operator==(const TradeLine&) const = default;
};

struct TradeDoc {
  TradeKind kind = TradeKind::Sale;
  std::string date;
  std::optional<std::int64_t> party_id;
  Payment payment = Payment::Cash;
  std::optional<std::int64_t> cash_account_id;
  std::optional<std::int64_t> ref_doc_id;  // the invoice a return is made against
  std::string note;
  std::int64_t discount = 0;  // on the whole document
  std::vector<TradeLine> lines;
  bool operator==(const TradeDoc&) const = default;
};

// One shape for all voucher types. Which of the optional ids a given type needs is not expressed
// here, so a voucher lacking them still reads.
struct Voucher {
  VoucherType vtype = VoucherType::CustomerReceipt;
  std::string date;
  std::optional<std::int64_t> party_id;
  std::optional<std::int64_t> account_id;  // the counter-account
  std::optional<std::int64_t> cash_account_id;
  std::int64_t amount = 0;
  std::string note;
  bool operator==(const Voucher&) const = default;
};

// One line of a stock count: a signed change of quantity.
struct AdjustLine {
  std::int64_t item_id = 0;
  std::int64_t qty_milli = 0;
  // No cost and a cost of 0 stay distinct: absent or null gives nullopt, while 0 is kept as a
  // value.
  std::optional<std::int64_t> unit_cost;
  bool operator==(const AdjustLine&) const = default;
};

// A journal line, as entered by hand and as every posting writes it.
struct JLine {
  std::int64_t account_id = 0;
  std::optional<std::int64_t> party_id;
  std::optional<std::int64_t> employee_id;
  std::int64_t debit = 0;
  std::int64_t credit = 0;
  std::string memo;
  bool operator==(const JLine&) const = default;
};

struct OpeningAccount {
  std::int64_t account_id = 0;
  std::int64_t debit = 0;
  std::int64_t credit = 0;
  bool operator==(const OpeningAccount&) const = default;
};

struct OpeningParty {
  std::int64_t party_id = 0;
  std::int64_t balance = 0;  // signed
  bool operator==(const OpeningParty&) const = default;
};

struct OpeningItem {
  std::int64_t item_id = 0;
  std::int64_t qty_milli = 0;
  std::int64_t unit_cost = 0;
  bool operator==(const OpeningItem&) const = default;
};

struct OpeningEmployee {
  std::int64_t employee_id = 0;
  std::int64_t salary_due = 0;
  std::int64_t advance = 0;
  bool operator==(const OpeningEmployee&) const = default;
};

struct Opening {
  std::string date;
  std::vector<OpeningAccount> accounts;
  std::vector<OpeningParty> parties;
  std::vector<OpeningItem> items;
  std::vector<OpeningEmployee> employees;
  bool operator==(const Opening&) const = default;
};

// ---- JSON form: the fields in order, their keys and presence -------------

template <>
struct RecordDef<TradeLine> {
  static constexpr std::string_view name = "TradeLine";
  // Inserting a field in the middle shifts the meaning of records sent as arrays. One added at the
  // end leaves shorter arrays readable only if it is optional or has a default.
  static inline const auto fields = std::tuple{
      field_optional("item_id", &TradeLine::item_id),
      field_optional("account_id", &TradeLine::account_id),
      field_default("description", &TradeLine::description),
      field_required("qty_milli", &TradeLine::qty_milli),
      field_required("price", &TradeLine::price),
      field_default("discount_bp", &TradeLine::discount_bp),
  };
};

template <>
struct RecordDef<TradeDoc> {
  static constexpr std::string_view name = "TradeDoc";
  // lines is required and comes last, so the array form needs all nine elements: null will do for
  // the three optional ids, but note and discount need real values. An empty list counts as
  // present.
  static inline const auto fields = std::tuple{
      field_required("kind", &TradeDoc::kind),
      field_required("date", &TradeDoc::date),
      field_optional("party_id", &TradeDoc::party_id),
      field_required("payment", &TradeDoc::payment),
      field_optional("cash_account_id", &TradeDoc::cash_account_id),
      field_optional("ref_doc_id", &TradeDoc::ref_doc_id),
      field_default("note", &TradeDoc::note),
      field_default("discount", &TradeDoc::discount),
      field_required("lines", &TradeDoc::lines),
  };
};

template <>
struct RecordDef<Voucher> {
  static constexpr std::string_view name = "Voucher";
  // amount stands at position 5, so the array form needs at least six elements; only note can be
  // left off.
  static inline const auto fields = std::tuple{
      field_required("vtype", &Voucher::vtype),
      field_required("date", &Voucher::date),
      field_optional("party_id", &Voucher::party_id),
      field_optional("account_id", &Voucher::account_id),
      field_optional("cash_account_id", &Voucher::cash_account_id),
      field_required("amount", &Voucher::amount),
      field_default("note", &Voucher::note),
  };
};

template <>
struct RecordDef<AdjustLine> {
  static constexpr std::string_view name = "AdjustLine";
  // [1, 250] is a whole record here, with no unit cost.
  static inline const auto fields = std::tuple{
      field_required("item_id", &AdjustLine::item_id),
      field_required("qty_milli", &AdjustLine::qty_milli),
      field_optional("unit_cost", &AdjustLine::unit_cost),
  };
};

template <>
struct RecordDef<JLine> {
  static constexpr std::string_view name = "JLine";
  // Only the account is required: {"account_id":12} reads as a line with zero debit, zero credit
  // and an empty memo.
  static inline const auto fields = std::tuple{
      field_required("account_id", &JLine::account_id),
      field_optional("party_id", &JLine::party_id),
      field_optional("employee_id", &JLine::employee_id),
      field_default("debit", &JLine::debit),
      field_default("credit", &JLine::credit),
      field_default("memo", &JLine::memo),
  };
};

template <>
struct RecordDef<OpeningAccount> {
  static constexpr std::string_view name = "OpeningAccount";
  static inline const auto fields = std::tuple{
      field_required("account_id", &OpeningAccount::account_id),
      field_default("debit", &OpeningAccount::debit),
      field_default("credit", &OpeningAccount::credit),
  };
};

template <>
struct RecordDef<OpeningParty> {
  static constexpr std::string_view name = "OpeningParty";
  static inline const auto fields = std::tuple{
      field_required("party_id", &OpeningParty::party_id),
      field_required("balance", &OpeningParty::balance),
  };
};

template <>
struct RecordDef<OpeningItem> {
  static constexpr std::string_view name = "OpeningItem";
  // Unlike in AdjustLine, the unit cost is required, so leaving it out and giving null are both
  // refused.
  static inline const auto fields = std::tuple{
      field_required("item_id", &OpeningItem::item_id),
      field_required("qty_milli", &OpeningItem::qty_milli),
      field_required("unit_cost", &OpeningItem::unit_cost),
  };
};

template <>
struct RecordDef<OpeningEmployee> {
  static constexpr std::string_view name = "OpeningEmployee";
  static inline const auto fields = std::tuple{
      field_required("employee_id", &OpeningEmployee::employee_id),
      field_default("salary_due", &OpeningEmployee::salary_due),
      field_default("advance", &OpeningEmployee::advance),
  };
};

template <>
struct RecordDef<Opening> {
  static constexpr std::string_view name = "Opening";
  // accounts must be given even when empty. The other three lists may be left out and are then
  // empty, but null is refused for them too.
  static inline const auto fields = std::tuple{
      field_required("date", &Opening::date),
      field_required("accounts", &Opening::accounts),
      field_default("parties", &Opening::parties),
      field_default("items", &Opening::items),
      field_default("employees", &Opening::employees),
  };
};
