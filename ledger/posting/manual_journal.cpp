/*
 * Checks a hand-written journal entry line by line and posts it as one document inside posting_tx.
 * journal_body resolves the control accounts, refuses lines that touch them wrongly, then inserts
 * the header, whose id ties the entry, the totals and the audit row together. The line checks come
 * before the first write; what journal_entry_post refuses comes after it, so the header then has
 * to go with the transaction.
 */
#include "ledger/posting/manual_journal.h"

#include <string>

#include "ledger/core/audit.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/posting_checks.h"

namespace {

// A line naming a customer must stand on the customers' account, one naming
// a supplier on the suppliers' account.
Status party_account_check(Conn& c, std::int64_t party_id, std::int64_t account_id, std::int64_t customers,
                           std::int64_t suppliers) {
  PartyKind kind = TRY(party_kind_get(c, party_id));
  if (account_id != (kind == PartyKind::Customer ? customers : suppliers))
    return invalid("سطر القيد اللي عليه عميل أو مورد لازم يكون على حساب العملاء أو الموردين");
  return {};
}

Result<PostedDoc> journal_body(Conn& c, std::string_view date, std::string_view memo, const std::vector<JLine>& lines) {
  const std::int64_t customers = TRY(account_by_key(c, "acc.customers"));
  const std::int64_t suppliers = TRY(account_by_key(c, "acc.suppliers"));
  const std::int64_t inventory = TRY(account_by_key(c, "acc.inventory"));
  const std::int64_t salaries_payable = TRY(account_by_key(c, "acc.salaries_payable"));
  const std::int64_t advances = TRY(account_by_key(c, "acc.advances"));

  i128 debits = 0, credits = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const JLine& l = lines[i];
    // The employee id and the two accounts are tested separately: an employee on a rent line is
    // refused, and so is a salaries payable line that names nobody.
    if (l.employee_id || l.account_id == salaries_payable || l.account_id == advances)
      return invalid("المرتبات المستحقة وسلف الموظفين بتتحرك من شاشة المرتبات والموظفين بس");
    if (l.party_id)
      TRYV(party_account_check(c, *l.party_id, l.account_id, customers, suppliers));
    else if (l.account_id == customers || l.account_id == suppliers)
      return invalid("السطر اللي على حساب العملاء أو الموردين لازم يتحدد له العميل أو المورد");
    if (l.account_id == inventory) return invalid("حساب المخزون بيتحرك من الفواتير وتسويات الجرد بس");
    TRYV(line_bound_check(i + 1, l.debit));
    TRYV(line_bound_check(i + 1, l.credit));
    // The sums are 128 bits wide, so adding many bounded 64-bit amounts cannot wrap before
    // bound_check sees them.
    debits += l.debit;
    credits += l.credit;
  }
  TRYV(bound_check(debits));
  TRYV(bound_check(credits));

  NewDoc header;
  header.kind = "journal";
  header.date = std::string(date);
  header.note = std::string(memo);
  const PostedDoc doc = TRY(doc_insert(c, header));
  TRYV(journal_entry_post(c, doc.id, date, memo, lines));
  // The debit side serves as both subtotal and total, with a VAT of 0. The two sides are not
  // compared in this function; journal_entry_post has to accept the lines first.
  TRYV(doc_totals_set(c, doc.id, static_cast<Money>(debits), 0, static_cast<Money>(debits)));
  TRYV(audit_log_write(c, "post", doc.id, "journal"));
  return doc;
}

}  // namespace

Result<PostedDoc> journal_doc_post(Conn& c, std::string_view date, std::string_view memo,
                                   const std::vector<JLine>& lines) {
  return posting_tx(c, [&] { return journal_body(c, date, memo, lines); });
}
