/*
 * Turns each usable Access payment into a voucher and appends it to w.docs; nothing is posted
 * here. The party maps must already be filled, since a payment is matched to its customer or
 * supplier through them. A payment that fits neither voucher type is noted as skipped and the loop
 * carries on.
 */
#include "import/access/conversion/access_payments.h"

#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/posting/posting_checks.h"

bool is_cash_method(std::string_view method) {
  std::string m = trim(method);
  for (char& c : m) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The empty entry makes a blank method count as cash. Arabic spellings must match byte for byte,
  // so each variant is listed.
  for (std::string_view cash : {"", "cash", "نقدي", "نقدى", "نقدا", "نقدًا", "كاش", "خزينة"}) {
    if (m == cash) return true;
  }
  return false;
}

Status access_payments(AccessWork& w) {
  const std::int64_t cash = TRY(account_by_key(w.c, "acc.cash"));
  std::optional<std::int64_t> bank;
  if (auto b = account_id_by_code(w.c, "1102")) {
    // Account 1102 is used only if it passes the cash account check. A missing account is fine,
    // but any other lookup error ends the conversion.
    if (TRY(cash_account_check(w.c, *b))) bank = *b;
  } else if (b.error().kind != LedgerError::Kind::NotFound) {
    return fail(b.error());
  }
  for (const AccessPayment& p : w.data.payments) {
    const std::string label = fill("دفعة رقم {} في Access", {num(p.id)});
    if (!p.date) {
      w.skipped.add(fill("{}: مالهاش تاريخ.", {label}));
      continue;
    }
    if (p.amount < 1) {
      w.skipped.add(fill("{}: المبلغ {} (لازم أكبر من صفر).", {label, amount_format(p.amount)}));
      continue;
    }
    // A missing party number and one that was never converted both end as end(), so the tests
    // below treat them alike.
    auto customer = p.customer ? w.customers.find(*p.customer) : w.customers.end();
    auto supplier = p.supplier ? w.suppliers.find(*p.supplier) : w.suppliers.end();
    const bool has_customer = customer != w.customers.end(), has_supplier = supplier != w.suppliers.end();
    Voucher v;
    AccessDocKind kind;
    // Direction and party must agree: "IN" with only a supplier, or "OUT" with only a customer,
    // has no matching voucher and is skipped.
    if (p.pay_type == "IN" && has_customer) {
      v.vtype = VoucherType::CustomerReceipt;
      v.party_id = customer->second;
      kind = AccessDocKind::Receipt;
    } else if (p.pay_type == "OUT" && has_supplier) {
      v.vtype = VoucherType::SupplierPayment;
      v.party_id = supplier->second;
      kind = AccessDocKind::Payment;
    } else {
      std::string_view word = has_customer ? "عميل" : has_supplier ? "مورد" : "مالهاش عميل ولا مورد";
      w.skipped.add(fill("{}: نوعها «{}» و{} بمبلغ {}. مفيش سند مقابل ليها، سجّلها يدوي لو لازم.",
                         {label, p.pay_type, word, amount_format(p.amount)}));
      continue;
    }
    v.date = *p.date;
    v.amount = p.amount;
    // Falls back to the cash account when there is no usable bank, whatever the method says.
    v.cash_account_id = is_cash_method(p.method) || !bank ? cash : *bank;
    if (!p.notes.empty()) v.note = fill("Access رقم {} — {}", {num(p.id), p.notes});
    else if (!p.method.empty()) v.note = fill("Access رقم {} ({})", {num(p.id), p.method});
    else v.note = fill("Access رقم {}", {num(p.id)});
    w.docs.push_back({kind, *p.date, p.id, label, std::move(v)});
  }
  return {};
}
