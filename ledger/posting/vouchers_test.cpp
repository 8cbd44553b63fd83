/*
 * Checks voucher posting on a set of SQLite books: the rows a type writes, the note as entry memo,
 * refusals that leave the books as they were, and the rule table against the type enum. The first
 * test posts its cases into one shared PostingBooks, so earlier cases set the numbers of later
 * ones, while the refusal tests compare a footprint from before the call with one from after it.
 * Messages are compared as full Arabic text, so rewording one in the posting code breaks its case
 * here.
 */
#include "ledger/posting/vouchers.h"

#include <gtest/gtest.h>

#include "ledger/posting/posting_books_test.h"

namespace {

using T = VoucherType;
using B = PostingBooks;

// The fixed date is one day after the lock date that the refusal test sets, so its other cases are
// not stopped by the lock. The optional arguments run party, counter account, cash account.
Voucher voucher(T t, std::int64_t amount, std::optional<std::int64_t> party = std::nullopt,
                std::optional<std::int64_t> account = std::nullopt,
                std::optional<std::int64_t> cash_account = std::nullopt) {
  Voucher v;
  v.vtype = t;
  v.date = "2025-02-01";
  v.amount = amount;
  v.party_id = party;
  v.account_id = account;
  v.cash_account_id = cash_account;
  return v;
}

}  // namespace

// Order matters in this table: the books are shared and receipts and payments are numbered apart,
// so the supplier payment gets 1 after six receipts. Moving or inserting a case shifts the
// expected numbers of the later cases of its kind.
TEST(VoucherPost, EachTypePostsItsLines) {
  B b;
  struct Case {
    Voucher v;
    const char* kind;
    std::int64_t number;
    // Null for the three settlements, although their vouchers name 1101, which shows that the
    // posting drops a cash account the rule does not use.
    std::optional<std::string> cash_code;  // the document's cash account
    // Account code, party, debit and credit, with the debited line first; the party stands on the
    // control account's line alone.
    std::vector<EntryRow> lines;
    const char* memo;
  } cases[] = {
      {voucher(T::CustomerReceipt, 50000, b.customer),
       "receipt",
       1,
       "1101",
       {{"1101", std::nullopt, 50000, 0}, {"1201", b.customer, 0, 50000}},
       "قبض من عميل"},
      {voucher(T::OtherRevenue, 1200, std::nullopt, b.acct("4201"), b.acct("1102")),
       "receipt",
       2,
       "1102",
       {{"1102", std::nullopt, 1200, 0}, {"4201", std::nullopt, 0, 1200}},
       "إيراد آخر"},
      {voucher(T::PartnerDeposit, 300),
       "receipt",
       3,
       "1101",
       {{"1101", std::nullopt, 300, 0}, {"3301", std::nullopt, 0, 300}},
       "إيداع شريك"},
      {voucher(T::LoanReceived, 400),
       "receipt",
       4,
       "1101",
       {{"1101", std::nullopt, 400, 0}, {"2201", std::nullopt, 0, 400}},
       "استلام قرض"},
      {voucher(T::DiscountAllowed, 500, b.customer, b.acct("5202"), b.acct("1101")),
       "receipt",
       5,
       std::nullopt,
       {{"5305", std::nullopt, 500, 0}, {"1201", b.customer, 0, 500}},
       "خصم مسموح به (عميل)"},
      {voucher(T::BadDebt, 600, b.customer, std::nullopt, b.acct("1101")),
       "receipt",
       6,
       std::nullopt,
       {{"5306", std::nullopt, 600, 0}, {"1201", b.customer, 0, 600}},
       "دين معدوم (عميل)"},
      {voucher(T::SupplierPayment, 700, b.supplier),
       "payment",
       1,
       "1101",
       {{"2101", b.supplier, 700, 0}, {"1101", std::nullopt, 0, 700}},
       "دفع لمورد"},
      {voucher(T::Expense, 800, std::nullopt, b.acct("5202")),
       "payment",
       2,
       "1101",
       {{"5202", std::nullopt, 800, 0}, {"1101", std::nullopt, 0, 800}},
       "مصروف"},
      {voucher(T::PartnerWithdrawal, 900, std::nullopt, b.acct("3101")),
       "payment",
       3,
       "1101",
       {{"3101", std::nullopt, 900, 0}, {"1101", std::nullopt, 0, 900}},
       "سحب شريك"},
      {voucher(T::LoanRepayment, 1000),
       "payment",
       4,
       "1101",
       {{"2201", std::nullopt, 1000, 0}, {"1101", std::nullopt, 0, 1000}},
       "سداد قرض"},
      {voucher(T::FixedAssetPurchase, 1100, std::nullopt, std::nullopt, b.acct("1102")),
       "payment",
       5,
       "1102",
       {{"1501", std::nullopt, 1100, 0}, {"1102", std::nullopt, 0, 1100}},
       "شراء أصل ثابت"},
      {voucher(T::Transfer, 1200, std::nullopt, b.acct("1102")),
       "payment",
       6,
       "1101",
       {{"1102", std::nullopt, 1200, 0}, {"1101", std::nullopt, 0, 1200}},
       "تحويل بين حسابات نقدية"},
      {voucher(T::DiscountEarned, 1300, b.supplier, std::nullopt, b.acct("1101")),
       "payment",
       7,
       std::nullopt,
       {{"2101", b.supplier, 1300, 0}, {"4202", std::nullopt, 0, 1300}},
       "خصم مكتسب (مورد)"},
  };
  for (const auto& cs : cases) {
    // Taken from the enum's own names and not from the rule, so a rule row in the wrong place is
    // caught when the stored type is compared.
    const std::string type(ChoiceDef<VoucherType>::names[static_cast<int>(cs.v.vtype)]);
    auto r = voucher_doc_post(b.c, cs.v);
    ASSERT_TRUE(r) << type << ": " << err(r.error());
    EXPECT_EQ(r->number, cs.number) << type;
    EXPECT_EQ(b.entry(r->id), cs.lines) << type;
    EXPECT_EQ(b.entry_memo(r->id), cs.memo) << type;
    // The left join keeps the row of a document without a cash account and gives a null code for
    // it.
    auto st = b.c.prepare(
        "SELECT d.kind, d.voucher_type, d.party_id, a.code, d.subtotal, d.vat, d.total, d.payment IS NULL, "
        "(SELECT detail FROM audit_log WHERE doc_id = d.id AND action = 'post') "
        "FROM docs d LEFT JOIN accounts a ON a.id = d.cash_account_id WHERE d.id = ?1");
    st->bind_all(r->id);
    ASSERT_TRUE(*st->step());
    EXPECT_EQ(*st->text(0), cs.kind) << type;
    EXPECT_EQ(*st->text(1), type);
    const bool party_type = voucher_rule(cs.v.vtype).party != VoucherParty::None;
    EXPECT_EQ(*st->opt_i64(2), party_type ? cs.v.party_id : std::nullopt) << type;
    EXPECT_EQ(*st->opt_text(3), cs.cash_code) << type;
    EXPECT_EQ(*st->i64(4), cs.v.amount) << type;
    EXPECT_EQ(*st->i64(5), 0) << type;
    EXPECT_EQ(*st->i64(6), cs.v.amount) << type;
    EXPECT_TRUE(*st->boolean(7)) << type;
    EXPECT_EQ(*st->opt_text(8), type);
  }
}

// The spaces around the note are the point: trimming it on the way to the entry memo or to
// docs.note would fail one of the two comparisons.
TEST(VoucherPost, NoteIsTheMemoUnchanged) {
  B b;
  Voucher v = voucher(T::Expense, 800, std::nullopt, b.acct("1501"));  // an asset account is allowed
  v.note = " إيجار مارس ";
  auto r = voucher_doc_post(b.c, v);
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.entry_memo(r->id), " إيجار مارس ");
  EXPECT_EQ(*sql_opt_text(b.c, "SELECT note FROM docs WHERE id = ?1", r->id),
            std::optional<std::string>(" إيجار مارس "));
}

// The first failing check decides the message, so a case keeps its other fields valid: the zero
// amount, for one, still names a customer.
TEST(VoucherPost, RefusalsWriteNothing) {
  B b;
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-01-31"));
  // The cash account is also the one a voucher is paid from when it names none, so giving it as
  // the transfer target meets the same-account refusal without a third argument.
  const std::int64_t cash = b.acct("1101"), bank = b.acct("1102");
  struct Case {
    const char* name;
    Voucher v;
    std::string want;
  } cases[] = {
      {"zero amount", voucher(T::CustomerReceipt, 0, b.customer), "المبلغ لازم أكبر من صفر"},
      {"negative amount", voucher(T::Expense, -5, std::nullopt, b.acct("5202")), "المبلغ لازم أكبر من صفر"},
      {"amount beyond the bounds", voucher(T::Expense, 1'000'000'000'000'001, std::nullopt, b.acct("5202")),
       "الرقم ده أكبر من المسموح بيه"},
      {"party type without a party", voucher(T::CustomerReceipt, 100),
       "سند \"قبض من عميل\" لازم يكون عليه عميل أو مورد"},
      {"supplier payment to a customer", voucher(T::SupplierPayment, 100, b.customer), "الطرف المختار مش مورد"},
      {"discount allowed to a supplier", voucher(T::DiscountAllowed, 100, b.supplier), "الطرف المختار مش عميل"},
      {"unknown party", voucher(T::BadDebt, 100, 9999), "العميل/المورد مش موجود"},
      {"expense naming a supplier", voucher(T::Expense, 100, b.supplier, b.acct("5202")),
       "سند \"مصروف\" مايتحددش عليه عميل أو مورد"},
      {"cash account that holds no cash", voucher(T::CustomerReceipt, 100, b.customer, std::nullopt, b.acct("1201")),
       "حساب الخزينة/البنك لازم يكون حساب نقدية"},
      {"unknown cash account", voucher(T::LoanReceived, 100, std::nullopt, std::nullopt, 9999), "الحساب مش موجود"},
      {"other revenue without an account", voucher(T::OtherRevenue, 100), "اختار الحساب (المصروف أو الإيراد)"},
      {"other revenue on an expense account", voucher(T::OtherRevenue, 100, std::nullopt, b.acct("5202")),
       "الإيراد الآخر لازم على حساب إيرادات"},
      {"expense on a revenue account", voucher(T::Expense, 100, std::nullopt, b.acct("4201")),
       "سند المصروف لازم على حساب مصروفات أو أصول أو التزامات"},
      {"expense on the customers", voucher(T::Expense, 100, std::nullopt, b.acct("1201")),
       "الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)"},
      {"expense on the inventory", voucher(T::Expense, 100, std::nullopt, b.acct("1301")),
       "الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)"},
      {"partner deposit on a cash account", voucher(T::PartnerDeposit, 100, std::nullopt, bank),
       "الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)"},
      {"withdrawal on salaries payable", voucher(T::PartnerWithdrawal, 100, std::nullopt, b.acct("2104")),
       "الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)"},
      {"loan on employee advances", voucher(T::LoanRepayment, 100, std::nullopt, b.acct("1202")),
       "الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)"},
      {"counter account unknown", voucher(T::Expense, 100, std::nullopt, 9999), "الحساب مش موجود"},
      {"transfer without a target", voucher(T::Transfer, 100), "اختار الحساب اللي هيتحول له"},
      {"transfer to a non-cash account", voucher(T::Transfer, 100, std::nullopt, b.acct("5202")),
       "التحويل لازم يكون لحساب نقدية (خزينة أو بنك)"},
      {"transfer to the account it is paid from", voucher(T::Transfer, 100, std::nullopt, cash),
       "مينفعش تحوّل لنفس الحساب"},
      {"transfer between one bank", voucher(T::Transfer, 100, std::nullopt, bank, bank), "مينفعش تحوّل لنفس الحساب"},
      {"locked period",
       [&] {
         // Built in a lambda because the helper has no date argument. The date is the lock date
         // itself, so the lock includes its last day; the voucher code has no date check of its
         // own and passes on the refusal of a call it makes.
         Voucher v = voucher(T::CustomerReceipt, 100, b.customer);
         v.date = "2025-01-31";
         return v;
       }(),
       "الفترة مقفولة لحد 2025-01-31. التصحيح يكون بحركة بتاريخ بعده."},
  };
  for (const auto& cs : cases) {
    // Taken anew for the case, so rows left by one refusal are not blamed on the next.
    Footprint before = b.footprint();
    auto r = voucher_doc_post(b.c, cs.v);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
}

// The failing lookup comes after the header insert: amount, party and counter account pass first,
// and a bad debt moves no cash, so its second account is read from acc.bad_debts. An equal
// footprint afterwards shows that the transaction of voucher_doc_post removed the header.
TEST(VoucherPost, MissingSettlementKeyUndoesTheHeader) {
  B b;
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.bad_debts'"));
  Footprint before = b.footprint();
  auto r = voucher_doc_post(b.c, voucher(T::BadDebt, 100, b.customer));
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "ربط الحساب مش موجود");
  EXPECT_EQ(b.footprint(), before);
}

// voucher_rule indexes the table by enum value without looking at the name, so this test is what
// ties the two orders together.
TEST(VoucherRules, FollowTheTypeOrderAndLabels) {
  for (std::size_t i = 0; i < voucher_rules().size(); ++i) {
    EXPECT_EQ(voucher_rules()[i].name, ChoiceDef<VoucherType>::names[i]);
    // Compares addresses, so the lookup must return the table's own row and not an equal copy.
    EXPECT_EQ(voucher_rule_find(ChoiceDef<VoucherType>::names[i]), &voucher_rules()[i]);
  }
  EXPECT_EQ(voucher_rule_find("reversal"), nullptr);
  EXPECT_EQ(voucher_type_label(T::DiscountEarned), "خصم مكتسب (مورد)");
}
