#pragma once
// The parameters of the monthly payroll: insurance rates and insured-wage
// limits, the martyrs-fund rate, the income-tax exemption, brackets and the
// high-income rules. Kept as one JSON text in the setting "payroll"; until the
// company saves its own, the built-in defaults apply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct InsuranceLimits {
  std::int32_t year = 0;  // applies from this calendar year on
  Money min = 0;
  Money max = 0;
  bool operator==(const InsuranceLimits&) const = default;
};

struct Bracket {
  std::optional<Money> upto;  // upper bound of annual taxable income; none for the last
  std::int64_t bp = 0;
  bool operator==(const Bracket&) const = default;
};

struct PhaseOut {
  Money above = 0;                 // strictly exceeded income triggers the rule
  std::uint32_t from_bracket = 0;  // index of the bracket taxed from zero
  bool operator==(const PhaseOut&) const = default;
};

struct PayrollSettings {
  std::int64_t employee_ins_bp = 0;
  std::int64_t employer_ins_bp = 0;
  std::vector<InsuranceLimits> limits;
  std::int64_t martyrs_bp = 0;
  Money exemption = 0;
  std::vector<Bracket> brackets;
  std::vector<PhaseOut> phase_out;
  bool operator==(const PayrollSettings&) const = default;
};

PayrollSettings payroll_settings_default();

// The rules a save enforces, in order; the first failing one is reported.
// Before them, every amount (the exemption, the limits, the bracket bounds,
// the phase-out thresholds) must lie within the ledger's bound.
Status payroll_settings_validate(const PayrollSettings& s);

// The stored settings; the defaults when none were saved or the stored text
// no longer reads. Only a failing database read is an error.
Result<PayrollSettings> payroll_settings_load(Conn& c);
// Validates, then stores the whole record and its audit row together.
Status payroll_settings_save(Conn& c, const PayrollSettings& s);
