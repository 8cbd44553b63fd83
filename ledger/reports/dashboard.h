#pragma once
// Every figure of the start screen in one call. The period from..to governs
// the profits, the cost structure and the top lists; `to` alone bounds the
// balances, the monthly figures, the recent sales and the payroll alerts; the
// reorder list, the credit-limit list and the unallocated vouchers show the
// books as they stand. Only reads, in no transaction of its own.
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/payroll_alerts.h"
#include "ledger/reports/dashboard_figures.h"
#include "ledger/reports/dashboard_lists.h"

// The comparison period: as many calendar months just before the period.
struct PeriodFigures {
  std::string from;
  std::string to;
  Money net_sales = 0;
  Money gross_profit = 0;
  Money net_profit = 0;
  bool operator==(const PeriodFigures&) const = default;
};

struct CostShare {
  std::string name;
  Money amount = 0;
  bool operator==(const CostShare&) const = default;
};

struct DashboardData {
  std::string to;
  Money net_sales = 0;
  Money gross_profit = 0;
  Money net_profit = 0;
  std::optional<PeriodFigures> prev;  // none when the period has no start
  Money cash = 0;
  Money receivables = 0;
  Money payables = 0;  // positive when owed
  Money inventory = 0;
  std::vector<MonthFigures> months;  // twelve, oldest first, the last the month of `to`
  std::vector<CostShare> costs;      // cost of sales, then each expense section; zeros left out
  std::vector<TopCustomer> top_customers;
  std::vector<TopItem> top_items;
  std::vector<ReorderItem> reorder;
  std::vector<OverLimitCustomer> over_limit;
  std::int64_t unallocated_count = 0;
  Money unallocated_total = 0;
  std::vector<RecentSale> recent;
  PayrollAlerts payroll;  // as of `to`
  bool operator==(const DashboardData&) const = default;
};

// `from` absent: the profits cover everything up to `to` and there is no
// comparison. Both dates are checked; a start after the end is not refused.
// Any error fails the whole dashboard.
Result<DashboardData> dashboard_build(Conn& c, const std::optional<std::string>& from, const std::string& to);
