/*
 * Goes through the proposed lines once, checking them and adding up both sides in 128 bits, then
 * checks the totals, and only then inserts the entry and its lines. The lines kept are held as
 * pointers into the caller's vector, which stays unchanged throughout.
 */
#include "ledger/posting/journal.h"

#include <string>

#include "ledger/core/money.h"
#include "ledger/core/try.h"

namespace {

std::string plain(i128 v) { return integer_format128(v); }

}  // namespace

Status journal_entry_post(Conn& c, std::int64_t doc_id, std::string_view date, std::string_view memo,
                          const std::vector<JLine>& lines) {
  std::vector<const JLine*> kept;
  kept.reserve(lines.size());
  i128 debits = 0, credits = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const JLine& l = lines[i];
    // Skipped before the account lookup, so a zero line may name an inactive account.
    if (l.debit == 0 && l.credit == 0) continue;
    if (l.debit < 0 || l.credit < 0 || (l.debit > 0 && l.credit > 0))
      return invalid("كل سطر في القيد لازم يكون مدين أو دائن بمبلغ موجب");
    TRYV(line_bound_check(i + 1, l.debit));
    TRYV(line_bound_check(i + 1, l.credit));
    auto active = TRY(sql_opt_i64(c, "SELECT active FROM accounts WHERE id = ?1", l.account_id));
    if (!active) return not_found("الحساب");
    if (*active == 0) return invalid("الحساب موقوف ومينفعش الترحيل عليه");
    debits += l.debit;
    credits += l.credit;
    kept.push_back(&l);
  }
  // Two credits of 100 keep two lines but leave debits at 0, so the second test catches them.
  if (kept.size() < 2 || debits == 0) return invalid("القيد لازم يكون فيه سطرين على الأقل بمبالغ");
  // Sums beyond the bound would later overflow SQLite's 64-bit sums in every report.
  TRYV(bound_check(debits));
  TRYV(bound_check(credits));
  if (debits != credits) return invalid("القيد غير متزن: مدين " + plain(debits) + " ودائن " + plain(credits));

  TRYV(sql_run(c, "INSERT INTO journal_entries (doc_id, date, memo) VALUES (?1, ?2, ?3)", doc_id, date, memo));
  // Read before the line inserts below, which would replace it with their own ids.
  std::int64_t entry_id = c.last_insert_id();
  for (const JLine* l : kept)
    TRYV(sql_run(c,
                 "INSERT INTO journal_lines (entry_id, account_id, party_id, employee_id, debit, credit, memo)\n"
                 "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 entry_id, l->account_id, l->party_id, l->employee_id, l->debit, l->credit, l->memo));
  return {};
}
