#include "ledger/payroll/income_tax.h"

#include <algorithm>
#include <limits>

Money insured_wage_clamp(const std::vector<InsuranceLimits>& limits, Money wage, std::int32_t year) {
  if (wage < 1) return 0;
  if (limits.empty()) return wage;
  const InsuranceLimits* row = nullptr;
  for (const auto& l : limits)  // latest year not after `year`; of equal years the last listed
    if (l.year <= year && (!row || l.year >= row->year)) row = &l;
  if (!row)
    for (const auto& l : limits)  // none that early: the earliest; of equal years the first listed
      if (!row || l.year < row->year) row = &l;
  // A row whose min exceeds its max can only come from a hand-written text;
  // the min then wins, which keeps the result defined.
  if (wage < row->min) return row->min;
  if (wage > row->max) return row->max;
  return wage;
}

i128 annual_tax_sum(const PayrollSettings& s, Money income) {
  if (income <= 0) return 0;
  std::size_t start = 0;
  for (const auto& p : s.phase_out)
    if (p.above < income) start = std::max<std::size_t>(start, p.from_bracket);
  if (start >= s.brackets.size()) return 0;
  i128 sum = 0;
  Money lower = 0;
  for (std::size_t i = start; i < s.brackets.size(); ++i) {
    const auto& b = s.brackets[i];
    Money upper = b.upto.value_or(std::numeric_limits<Money>::max());
    sum += (static_cast<i128>(std::min(income, upper)) - lower) * b.bp;
    if (upper >= income) break;
    lower = upper;
  }
  return sum;
}
