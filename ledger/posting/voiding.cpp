/*
 * Cancels a posted document by writing a second journal document that reverses it, leaving the
 * original row in place. Inside one posting transaction, doc_void_body checks that the void is
 * allowed, inserts the reversal, swaps the sides of the original entry, puts stock back and posts
 * the resulting lines. Stock corrections are added to the same line list before posting, so one
 * entry carries both. Employee balances are checked after the entry is written, and the original's
 * payment allocations are removed.
 */
#include "ledger/posting/voiding.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/audit.h"
#include "ledger/core/decimal_text.h"
#include "ledger/core/money.h"
#include "ledger/core/records.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/master/employee_balances.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/stock.h"

namespace {

constexpr const char* kAlreadyVoided = "المستند ده ملغي بالفعل";

struct Target {
  std::string kind;
  std::int64_t number = 0;
  std::string date;
  // Empty for documents that have no voucher type; comparing an empty optional with a string is
  // simply false, so the checks below need no separate test.
  std::optional<std::string> voucher_type;
};

Result<Target> target_load(Conn& c, std::int64_t doc_id) {
  auto st = TRY(c.prepare("SELECT kind, number, date, voucher_type FROM docs WHERE id = ?1"));
  st.bind_all(doc_id);
  if (!TRY(st.step())) return not_found("المستند");
  return Target{TRY(st.text(0)), TRY(st.i64(1)), TRY(st.text(2)), TRY(st.opt_text(3))};
}

Status refusals_check(Conn& c, std::int64_t doc_id, const Target& t, std::string_view date) {
  if (t.kind == "opening") return invalid("الأرصدة الافتتاحية مابتتلغيش. صحّحها بقيد يومية.");
  if (t.voucher_type == "reversal") return invalid("ده قيد إلغاء، ومينفعش يتلغي");
  if (TRY(doc_is_voided(c, doc_id))) return invalid(kAlreadyVoided);
  // Dates compare as text, which gives calendar order for YYYY-MM-DD. Voiding on the document's
  // own date is allowed.
  if (date < std::string_view(t.date)) return invalid("تاريخ الإلغاء لازم يكون من " + t.date + " أو بعده");
  // Only returns that are not themselves voided block the invoice, so voiding the returns first
  // clears the way.
  const std::int64_t live_returns = TRY(sql_i64(c,
                                                "SELECT count(*) FROM docs d WHERE d.ref_doc_id = ?1 "
                                                "AND d.kind IN ('sale_return', 'purchase_return') "
                                                "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)",
                                                doc_id));
  if (live_returns > 0) return invalid("الفاتورة دي عليها مرتجعات. ألغي المرتجعات الأول.");
  // A single disposed asset in the entry is enough to refuse, because its disposal was posted
  // after this depreciation. A disposal that has been voided no longer counts.
  if (t.voucher_type == "depreciation") {
    const bool disposed = TRY(sql_i64(c,
                                      "SELECT EXISTS(SELECT 1 FROM asset_depreciation ad "
                                      "JOIN asset_disposals x ON x.asset_id = ad.asset_id "
                                      "WHERE ad.doc_id = ?1 "
                                      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id))",
                                      doc_id));
    if (disposed) return invalid("القيد ده فيه إهلاك أصل اتستبعد بعد كده. ألغي الاستبعاد الأول.");
  }
  return {};
}

Result<PostedDoc> reversal_insert(Conn& c, std::int64_t doc_id, std::string_view date, const std::string& memo) {
  NewDoc d;
  d.kind = "journal";
  d.date = std::string(date);
  d.voucher_type = "reversal";
  // This link is what ties the reversal to the document it cancels, and the unique index mentioned
  // below rests on it.
  d.ref_doc_id = doc_id;
  d.note = memo;
  auto posted = doc_insert(c, d);
  // One reversal per document is a unique index: a reversal written since
  // the check above (by another connection) shows here.
  if (!posted && posted.error().kind == LedgerError::Kind::Db &&
      posted.error().payload.find("UNIQUE") != std::string::npos)
    return invalid(kAlreadyVoided);
  return posted;
}

// The cancelled entry's lines, each with its sides exchanged.
Result<std::vector<JLine>> reversed_lines(Conn& c, std::int64_t doc_id) {
  std::vector<JLine> out;
  auto st = TRY(c.prepare(
      "SELECT l.account_id, l.party_id, l.debit, l.credit, l.employee_id FROM journal_lines l "
      "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id"));
  st.bind_all(doc_id);
  while (TRY(st.step())) {
    JLine l;
    l.account_id = TRY(st.i64(0));
    l.party_id = TRY(st.opt_i64(1));
    // Column 3 is the original credit and column 2 the original debit, so a cash debit of 570
    // comes back as a credit of 570. Party and employee are carried over so that their balances
    // reverse too.
    l.debit = TRY(st.i64(3));
    l.credit = TRY(st.i64(2));
    l.employee_id = TRY(st.opt_i64(4));
    out.push_back(std::move(l));
  }
  return out;
}

// Held in 128 bits so that sums of 64-bit moves cannot overflow before bound_check sees them.
struct StockChange {
  i128 qty = 0;
  i128 value = 0;
};

// What the cancelled document moved, per item in ascending id, negated.
Result<std::map<std::int64_t, StockChange>> stock_changes(Conn& c, std::int64_t doc_id) {
  std::map<std::int64_t, StockChange> out;
  auto st = TRY(c.prepare("SELECT item_id, qty_milli, value FROM stock_moves WHERE doc_id = ?1 ORDER BY id"));
  st.bind_all(doc_id);
  while (TRY(st.step())) {
    // The first access creates a zero entry, and later moves of the same item add to it: sales of
    // -500 and -600 become one change of +1100.
    StockChange& ch = out[TRY(st.i64(0))];
    ch.qty -= TRY(st.i64(1));
    ch.value -= TRY(st.i64(2));
  }
  return out;
}

JLine plain_line(std::int64_t account, Money debit, Money credit) {
  JLine l;
  l.account_id = account;
  l.debit = debit;
  l.credit = credit;
  return l;
}

// Puts the stock back. An item never keeps a negative value, nor a value
// without quantity: what the averages left over goes to cost of sales.
Status stock_restore(Conn& c, std::int64_t reversal_id, std::string_view date,
                     const std::map<std::int64_t, StockChange>& changes, std::vector<JLine>& lines) {
  const std::int64_t inventory = TRY(account_by_key(c, "acc.inventory"));
  const std::int64_t cogs = TRY(account_by_key(c, "acc.cogs"));
  for (const auto& [item_id, ch] : changes) {
    auto st = TRY(c.prepare("SELECT on_hand_milli, stock_value, name FROM items WHERE id = ?1"));
    st.bind_all(item_id);
    if (!TRY(st.step())) return not_found("الصنف");
    const std::int64_t on_hand = TRY(st.i64(0));
    const Money value = TRY(st.i64(1));
    const std::string name = TRY(st.text(2));
    const i128 new_qty = on_hand + ch.qty;
    // Voiding a purchase of 10 when 4 remain would leave -6, so it is refused.
    if (new_qty < 0)
      return invalid("مينفعش تلغي المستند: الكمية من \"" + name + "\" اتصرفت بعده والرصيد الحالي " +
                     qty_short_text(on_hand));
    const i128 new_value = value + ch.value;
    i128 adj = 0;
    // Buy one unit at 1000 and one at 2000, then sell one at the 1500 average. Voiding the second
    // purchase leaves no quantity and 1500 - 2000 = -500, so adj is 500. Voiding the first leaves
    // 500, so adj is -500. Either way the value ends at zero.
    if (new_value < 0 || (new_value > 0 && new_qty == 0)) adj = -new_value;
    // Both checks must come before the casts below, which would otherwise cut a 128-bit value down
    // to 64 bits.
    TRYV(bound_check(ch.qty));
    TRYV(bound_check(ch.value + adj));
    // Sets the item to (new_qty, new_value + adj) and records the move.
    TRYV(stock_move_post(c, reversal_id, date, item_id, static_cast<std::int64_t>(ch.qty),
                         static_cast<Money>(ch.value + adj)));
    const Money a = static_cast<Money>(adj);
    // The stock move already includes adj, so inventory needs the same amount in the entry or the
    // ledger and the items would disagree.
    if (a > 0) {
      lines.push_back(plain_line(inventory, a, 0));
      lines.push_back(plain_line(cogs, 0, a));
    } else if (a < 0) {
      lines.push_back(plain_line(inventory, 0, -a));
      lines.push_back(plain_line(cogs, -a, 0));
    }
  }
  return {};
}

Status employees_check(Conn& c, const std::vector<JLine>& lines) {
  std::vector<std::int64_t> ids;
  for (const JLine& l : lines)
    if (l.employee_id) ids.push_back(*l.employee_id);
  // unique drops only neighbouring duplicates, so the ids are sorted first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  auto checked = employee_advance_check(c, ids);
  if (!checked && checked.error().kind == LedgerError::Kind::Invalid)
    return invalid(checked.error().payload + ". ألغي الصرف أو الخصم اللي اتعمل بعده الأول.");
  return checked;
}

Result<PostedDoc> doc_void_body(Conn& c, std::int64_t doc_id, std::string_view date, std::string_view reason) {
  const std::string why = trim(reason);
  if (why.empty()) return invalid("اكتب سبب الإلغاء");
  const Target t = TRY(target_load(c, doc_id));
  TRYV(refusals_check(c, doc_id, t, date));

  const std::string memo = "إلغاء " + doc_kind_label(t.kind) + " رقم " + std::to_string(t.number) + ": " + why;
  // Inserted before anything else because the stock moves and the journal entry are filed under
  // its id. Later refusals thus depend on the surrounding transaction to remove it.
  const PostedDoc reversal = TRY(reversal_insert(c, doc_id, date, memo));

  std::vector<JLine> lines = TRY(reversed_lines(c, doc_id));
  const auto changes = TRY(stock_changes(c, doc_id));
  if (!changes.empty()) TRYV(stock_restore(c, reversal.id, date, changes, lines));
  // A stock count that moved no value has stock moves and no entry: its
  // reversal carries the opposite moves alone.
  if (lines.empty() && changes.empty()) return invalid("المستند مالوش قيد يتعكس");
  if (!lines.empty()) TRYV(journal_entry_post(c, reversal.id, date, memo, lines));
  // The check receives only ids, so it must follow the entry to see balances with the reversal
  // included.
  TRYV(employees_check(c, lines));

  const Money total = TRY(sql_i64(c, "SELECT total FROM docs WHERE id = ?1", doc_id));
  // The full total is passed with zero in the middle: a sale of 3420 including 420 VAT gives 3420,
  // 0, 3420. The VAT itself is reversed by the journal lines.
  TRYV(doc_totals_set(c, reversal.id, total, 0, total));
  // Matches the document on either side, so voiding a payment reopens its invoices and voiding an
  // invoice frees the payments set against it.
  TRYV(sql_run(c, "DELETE FROM allocations WHERE payment_id = ?1 OR invoice_id = ?1", doc_id));
  TRYV(audit_log_write(c, audit_action::void_doc, doc_id, memo));
  return reversal;
}

}  // namespace

Result<PostedDoc> doc_void(Conn& c, std::int64_t doc_id, std::string_view date, std::string_view reason) {
  return posting_tx(c, [&] { return doc_void_body(c, doc_id, date, reason); });
}
