/*
 * Posts a voucher as a document header, a two-line journal entry, the document's totals and an
 * audit record. The rule row of the voucher's type decides the party, the cash account, the
 * counter account and the debited side, so the body reads the rule instead of branching on types.
 * Amount, party and the chosen accounts are checked before the header is inserted, but a
 * settlement key is looked up after it, so a late failure needs the surrounding transaction to
 * take the header back.
 */
#include "ledger/posting/vouchers.h"

#include <optional>
#include <string>
#include <vector>

#include "ledger/core/audit.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/posting_checks.h"

namespace {

// The counter account of a voucher may not be one whose movements belong to
// other postings, and two types ask for a particular account type.
Status voucher_counter_account_check(Conn& c, std::int64_t account_id, VoucherType t) {
  auto type = TRY(sql_opt_text(c, "SELECT type FROM accounts WHERE id = ?1", account_id));
  if (!type) return not_found("الحساب");
  bool reserved = false;
  // The loop reads the five keys without stopping at a match, so a key that cannot be resolved
  // ends the check with that error even when the account is unrelated to it.
  for (const char* key : {"acc.inventory", "acc.customers", "acc.suppliers", "acc.salaries_payable", "acc.advances"})
    if (TRY(account_by_key(c, key)) == account_id) reserved = true;
  if (reserved || TRY(cash_account_check(c, account_id)))
    return invalid("الحساب ده ليه حركاته الخاصة (مخزون أو عملاء أو موردين أو موظفين أو نقدية)");
  // Other types have no type test here: a partner withdrawal may stand on 3101, as long as the
  // account is not reserved.
  if (t == VoucherType::OtherRevenue && *type != "revenue") return invalid("الإيراد الآخر لازم على حساب إيرادات");
  if (t == VoucherType::Expense && *type != "expense" && *type != "asset" && *type != "liability")
    return invalid("سند المصروف لازم على حساب مصروفات أو أصول أو التزامات");
  return {};
}

Result<std::int64_t> counter_account_required(std::optional<std::int64_t> account_id) {
  if (!account_id) return invalid("اختار الحساب (المصروف أو الإيراد)");
  return *account_id;
}

Result<std::int64_t> transfer_target_required(std::optional<std::int64_t> account_id) {
  if (!account_id) return invalid("اختار الحساب اللي هيتحول له");
  return *account_id;
}

}  // namespace

// The enum value is the index, unchecked, so the rows must stay in the order of VoucherType.
const VoucherRule& voucher_rule(VoucherType t) { return voucher_rules()[static_cast<std::size_t>(t)]; }

std::string_view voucher_type_label(VoucherType t) { return voucher_rule(t).label; }

Result<PostedDoc> voucher_doc_post(Conn& c, const Voucher& v) {
  return posting_tx(c, [&] { return voucher_doc_post_in_tx(c, v); });
}

Result<PostedDoc> voucher_doc_post_in_tx(Conn& c, const Voucher& v) {
  const VoucherRule& rule = voucher_rule(v.vtype);
  const std::string label(rule.label);
  // The rule alone picks the sides, so a negative amount would reverse the entry.
  if (v.amount <= 0) return invalid("المبلغ لازم أكبر من صفر");
  TRYV(bound_check(v.amount));

  if (rule.party != VoucherParty::None) {
    if (!v.party_id) return invalid("سند \"" + label + "\" لازم يكون عليه عميل أو مورد");
    TRYV(party_kind_expect(c, *v.party_id,
                           rule.party == VoucherParty::Supplier ? PartyKind::Supplier : PartyKind::Customer));
  } else if (v.party_id) {
    return invalid("سند \"" + label + "\" مايتحددش عليه عميل أو مورد");
  }

  // Stays empty for a settlement even when the voucher names a cash account; reading it further
  // down relies on a rule with cash set.
  std::optional<std::int64_t> cash_account;
  if (rule.cash) {
    std::int64_t acct = v.cash_account_id ? *v.cash_account_id : TRY(account_by_key(c, "acc.cash"));
    if (!TRY(cash_account_check(c, acct))) return invalid("حساب الخزينة/البنك لازم يكون حساب نقدية");
    cash_account = acct;
  }

  std::int64_t counter = 0;
  switch (rule.counter) {
    case VoucherCounter::RequiredRevenue:
    case VoucherCounter::RequiredSpend:
      counter = TRY(counter_account_required(v.account_id));
      TRYV(voucher_counter_account_check(c, counter, v.vtype));
      break;
    case VoucherCounter::GivenOrKey:
      if (v.account_id) {
        counter = *v.account_id;
        TRYV(voucher_counter_account_check(c, counter, v.vtype));
      } else {
        // An account taken from the key skips the counter account check, which is for accounts
        // named in the voucher.
        counter = TRY(account_by_key(c, rule.counter_key));
      }
      break;
    case VoucherCounter::CashTarget:
      counter = TRY(transfer_target_required(v.account_id));
      if (!TRY(cash_account_check(c, counter))) return invalid("التحويل لازم يكون لحساب نقدية (خزينة أو بنك)");
      if (counter == *cash_account) return invalid("مينفعش تحوّل لنفس الحساب");
      break;
    // An account_id in the voucher is ignored here: a discount allowed that names 5202 still posts
    // on 1201.
    case VoucherCounter::PartyControl:
      counter = TRY(account_by_key(c, rule.counter_key));
      break;
  }

  NewDoc header;
  header.kind = std::string(rule.kind);
  header.date = v.date;
  if (rule.party != VoucherParty::None) header.party_id = v.party_id;
  header.cash_account_id = cash_account;
  header.voucher_type = std::string(rule.name);
  header.note = v.note;
  const PostedDoc doc = TRY(doc_insert(c, header));

  // The account facing the counter account: the cash account, or for the
  // three settlements the account of their own key.
  const std::int64_t other = rule.cash ? *cash_account : TRY(account_by_key(c, rule.settlement_key));
  JLine counter_line;
  counter_line.account_id = counter;
  counter_line.party_id = header.party_id;
  JLine other_line;
  other_line.account_id = other;
  std::vector<JLine> lines;
  // The debited line goes first either way: a customer receipt of 50000 gives 1101 debit 50000,
  // then 1201 credit 50000.
  if (rule.counter_debit) {
    counter_line.debit = v.amount;
    other_line.credit = v.amount;
    lines = {counter_line, other_line};
  } else {
    other_line.debit = v.amount;
    counter_line.credit = v.amount;
    lines = {other_line, counter_line};
  }
  TRYV(journal_entry_post(c, doc.id, v.date, v.note.empty() ? label : v.note, lines));
  TRYV(doc_totals_set(c, doc.id, v.amount, 0, v.amount));
  TRYV(audit_log_write(c, "post", doc.id, rule.name));
  return doc;
}
