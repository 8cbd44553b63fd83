#pragma once
// One employee's line of the monthly payroll: what the sheet sends (PayInput)
// and what comes out of the computation or is read back from a posted
// payslip (PayrollLine).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

// The four typed-in overrides and `basic` count as given only when present;
// none means computed (or, for basic, the employee's own).
struct PayInput {
  std::int64_t employee_id = 0;
  std::optional<Money> basic;
  Money extra = 0;    // overtime, bonus
  Money advance = 0;  // taken back from the advances outstanding
  Money other = 0;    // penalties, absence
  std::optional<Money> tax;
  std::optional<Money> employee_ins;
  std::optional<Money> employer_ins;
  std::optional<Money> martyrs;
  bool operator==(const PayInput&) const = default;
};

template <>
struct RecordDef<PayInput> {
  static constexpr std::string_view name = "PayInput";
  static inline const auto fields = std::tuple{
      field_required("employee_id", &PayInput::employee_id),
      field_optional("basic", &PayInput::basic),
      field_default("extra", &PayInput::extra),
      field_default("advance", &PayInput::advance),
      field_default("other", &PayInput::other),
      field_optional("tax", &PayInput::tax),
      field_optional("employee_ins", &PayInput::employee_ins),
      field_optional("employer_ins", &PayInput::employer_ins),
      field_optional("martyrs", &PayInput::martyrs),
  };
};

struct PayrollLine {
  std::int64_t employee_id = 0;
  std::string code;
  std::string name;
  std::string job;
  std::string month;  // "YYYY-MM"
  Money basic = 0;
  Money allowances = 0;
  Money extra = 0;
  Money gross = 0;  // basic + allowances + extra
  Money insured_wage = 0;
  Money employee_ins = 0;  // deducted
  Money martyrs = 0;
  Money tax = 0;
  Money advance = 0;
  Money other = 0;
  Money net = 0;           // gross less every deduction; may come out negative
  Money employer_ins = 0;  // an expense of the company, not deducted
  Money advance_balance = 0;  // advances outstanding at the month's end; 0 when read back
  std::optional<std::int64_t> doc_id;  // set on posted payslips only
  bool operator==(const PayrollLine&) const = default;
};

// The year of a month "YYYY-MM"; the month is checked as its first day.
Result<std::int32_t> month_year(std::string_view month);

// Computes one line from the settings and the employee as they stand now.
// Nothing is written. Every amount is bounds-checked; a negative net is
// returned as it comes out (the posting refuses it).
Result<PayrollLine> payroll_lines_compute(Conn& c, std::string_view month, const PayInput& in);
