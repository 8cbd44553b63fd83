#pragma once
// The payroll's two warnings on the dashboard: salary of earlier months
// still unpaid, and a previous month without payroll.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct PayrollAlerts {
  Money late_total = 0;   // salary due by the previous month's end and unpaid since
  std::int64_t late_count = 0;  // employees concerned
  std::optional<std::string> missing_month;  // "YYYY-MM": the previous month, without payroll
  bool operator==(const PayrollAlerts&) const = default;
};

// As on `date`, the dashboard's end date.
Result<PayrollAlerts> payroll_alerts(Conn& c, std::string_view date);
