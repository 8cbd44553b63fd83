/*
 * Posts a salary payment, an advance or its repayment as one document with a balanced two-line
 * journal entry. The kind picks a TxShape, which supplies the document's kind, voucher type,
 * control account and label. The body checks the input, inserts the document, posts the lines
 * against its id, sets the totals and writes the audit row, all within posting_tx.
 */
#include "ledger/payroll/employee_tx.h"

#include <vector>

#include "ledger/core/audit.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/master/employee_balances.h"
#include "ledger/master/employees.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/posting_checks.h"

namespace {

struct TxShape {
  const char* doc_kind;
  const char* voucher_type;
  const char* control_key;
  const char* label;
};

TxShape tx_shape(EmployeeTxKind k) {
  switch (k) {
    case EmployeeTxKind::SalaryPayment: return {"payment", "salary_payment", "acc.salaries_payable", "صرف مرتب"};
    case EmployeeTxKind::Advance: return {"payment", "employee_advance", "acc.advances", "سلفة"};
    case EmployeeTxKind::AdvanceRepayment: return {"receipt", "advance_repayment", "acc.advances", "سداد سلفة"};
  }
  // Reached only by a value outside the enumerators, which is treated as a salary payment.
  return {"payment", "salary_payment", "acc.salaries_payable", "صرف مرتب"};
}

Result<PostedDoc> employee_tx_body(Conn& c, const EmployeeTx& t) {
  if (t.amount <= 0) return invalid("المبلغ لازم أكبر من صفر");
  TRYV(bound_check(t.amount));
  const Employee emp = TRY(employee_get(c, t.employee_id));
  // The default cash account is looked up only when the caller names none; either way the account
  // must pass the cash check.
  const std::int64_t cash = t.cash_account_id ? *t.cash_account_id : TRY(account_by_key(c, "acc.cash"));
  if (!TRY(cash_account_check(c, cash))) return invalid("حساب الخزينة/البنك لازم يكون حساب نقدية");
  const TxShape shape = tx_shape(t.kind);
  const std::int64_t control = TRY(account_by_key(c, shape.control_key));

  const std::string note_text = trim(t.note);
  // The note starts with the label and the employee's name; the caller's text follows a dash only
  // if something is left after trimming.
  std::string note = std::string(shape.label) + ": " + emp.name;
  if (!note_text.empty()) note += " — " + note_text;

  NewDoc d;
  d.kind = shape.doc_kind;
  d.date = t.date;
  d.cash_account_id = cash;
  d.voucher_type = shape.voucher_type;
  d.note = note;
  d.employee_id = emp.id;
  // The document goes in first, because the journal entry, totals and audit row need its id.
  const PostedDoc posted = TRY(doc_insert(c, d));

  JLine on_control;
  on_control.account_id = control;
  // Only the control line carries the employee, so the cash line stays out of his statement.
  on_control.employee_id = emp.id;
  JLine on_cash;
  on_cash.account_id = cash;
  std::vector<JLine> lines;
  // Money comes in for a repayment and goes out otherwise. A repayment of 200 debits cash and
  // credits advances by 200; an advance of 500 debits advances and credits cash by 500.
  if (t.kind == EmployeeTxKind::AdvanceRepayment) {
    on_cash.debit = t.amount;
    on_control.credit = t.amount;
    lines = {on_cash, on_control};
  } else {
    on_control.debit = t.amount;
    on_cash.credit = t.amount;
    lines = {on_control, on_cash};
  }
  TRYV(journal_entry_post(c, posted.id, t.date, note, lines));
  TRYV(doc_totals_set(c, posted.id, t.amount, 0, t.amount));
  // Runs after the lines are posted, so that this movement is already in the journal when the
  // advance is checked.
  TRYV(employee_advance_check(c, {emp.id}));
  TRYV(audit_log_write(c, audit_action::post, posted.id, shape.voucher_type));
  return posted;
}

}  // namespace

Result<PostedDoc> employee_tx_post(Conn& c, const EmployeeTx& t) {
  return posting_tx(c, [&] { return employee_tx_body(c, t); });
}
