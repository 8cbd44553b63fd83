#pragma once
// The two calculations the monthly payroll builds on: the insured wage of a
// given year and the annual income tax over the brackets. Both are pure.
#include <cstdint>
#include <vector>

#include "ledger/core/money.h"
#include "ledger/payroll/payroll_settings.h"

// The wage held between the limits of the row that applies to the year: the
// latest row from that year or before, else the earliest row.
Money insured_wage_clamp(const std::vector<InsuranceLimits>& limits, Money wage, std::int32_t year);

// Sum of slice x rate over the applied brackets: the annual tax in hundredths
// times 10000, exact; the caller divides and rounds.
i128 annual_tax_sum(const PayrollSettings& s, Money income);
