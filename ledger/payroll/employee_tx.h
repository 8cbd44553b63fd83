#pragma once
// The three cash movements of an employee: paying out salary, granting an
// advance and receiving an advance back, each posted as one voucher.
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

enum class EmployeeTxKind { SalaryPayment, Advance, AdvanceRepayment };

template <>
struct ChoiceDef<EmployeeTxKind> {
  static constexpr std::array<std::string_view, 3> names{"salary_payment", "advance", "advance_repayment"};
};

struct EmployeeTx {
  EmployeeTxKind kind = EmployeeTxKind::SalaryPayment;
  std::int64_t employee_id = 0;
  std::string date;
  Money amount = 0;
  std::optional<std::int64_t> cash_account_id;  // none: the account of acc.cash
  std::string note;
  bool operator==(const EmployeeTx&) const = default;
};

template <>
struct RecordDef<EmployeeTx> {
  static constexpr std::string_view name = "EmployeeTx";
  static inline const auto fields = std::tuple{
      field_required("kind", &EmployeeTx::kind),
      field_required("employee_id", &EmployeeTx::employee_id),
      field_required("date", &EmployeeTx::date),
      field_required("amount", &EmployeeTx::amount),
      field_optional("cash_account_id", &EmployeeTx::cash_account_id),
      field_default("note", &EmployeeTx::note),
  };
};

// One transaction: the voucher, its entry, the balance check and the audit
// row, or nothing.
Result<PostedDoc> employee_tx_post(Conn& c, const EmployeeTx& t);
