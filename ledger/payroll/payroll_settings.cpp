#include "ledger/payroll/payroll_settings.h"

#include "ledger/core/audit.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/payroll/payroll_settings_json.h"

PayrollSettings payroll_settings_default() {
  PayrollSettings s;
  s.employee_ins_bp = 1100;
  s.employer_ins_bp = 1875;
  s.limits = {{2026, 270000, 1670000}, {2027, 320000, 1930000}};
  s.martyrs_bp = 5;
  s.exemption = 2000000;
  s.brackets = {{4000000, 0},    {5500000, 1000},   {7000000, 1500},      {20000000, 2000},
                {40000000, 2250}, {120000000, 2500}, {std::nullopt, 2750}};
  s.phase_out = {{60000000, 1}, {70000000, 2}, {80000000, 3}, {90000000, 4}, {120000000, 5}};
  return s;
}

namespace {
bool rate_ok(std::int64_t bp) { return bp >= 0 && bp <= 10000; }

// Every amount the payroll computes with, within the ledger's bound: a limit
// or an exemption beyond it would be saved, and every later payroll refused.
Status amounts_check(const PayrollSettings& s) {
  TRYV(bound_check(s.exemption));
  for (const auto& l : s.limits) {
    TRYV(bound_check(l.min));
    TRYV(bound_check(l.max));
  }
  for (const auto& b : s.brackets)
    if (b.upto) TRYV(bound_check(*b.upto));
  for (const auto& p : s.phase_out) TRYV(bound_check(p.above));
  return {};
}
}  // namespace

Status payroll_settings_validate(const PayrollSettings& s) {
  TRYV(amounts_check(s));
  if (!rate_ok(s.employee_ins_bp) || !rate_ok(s.employer_ins_bp) || !rate_ok(s.martyrs_bp) || s.exemption < 0)
    return invalid("النسب لازم بين صفر و100%، والإعفاء مش سالب");
  for (const auto& l : s.limits)
    if (l.min < 0 || l.max < l.min) return invalid("الحد الأقصى لأجر الاشتراك لازم أكبر من أو يساوي الحد الأدنى");
  const auto& b = s.brackets;
  bool shape_ok = !b.empty() && !b.back().upto;
  for (std::size_t i = 0; shape_ok && i + 1 < b.size(); ++i) shape_ok = b[i].upto.has_value();
  if (!shape_ok) return invalid("آخر شريحة بس اللي مالهاش حد أعلى");
  const char* increasing = "حدود الشرائح لازم تكون متزايدة، والنسب بين صفر و100%";
  // The first bracket starts at zero, so no bound lies below it.
  for (const auto& br : b)
    if (br.upto && *br.upto < 0) return invalid(increasing);
  for (std::size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i].upto && b[i + 1].upto && !(*b[i].upto < *b[i + 1].upto)) return invalid(increasing);
  for (const auto& br : b)
    if (!rate_ok(br.bp)) return invalid(increasing);
  for (const auto& p : s.phase_out)
    if (p.from_bracket >= b.size()) return invalid("رقم الشريحة في قاعدة الدخل الكبير مش موجود");
  return {};
}

Result<PayrollSettings> payroll_settings_load(Conn& c) {
  auto text = TRY(settings_get(c, "payroll"));
  if (!text) return payroll_settings_default();
  auto read = payroll_settings_from_json(*text);
  // A stored text that no longer reads is not an error the user can act on:
  // the company runs on the defaults until it saves again.
  if (!read) return payroll_settings_default();
  return std::move(*read);
}

Status payroll_settings_save(Conn& c, const PayrollSettings& s) {
  TRYV(payroll_settings_validate(s));
  auto sp = TRY(Savepoint::begin(c, "payroll_settings_save"));
  TRYV(settings_set(c, "payroll", payroll_settings_to_json(s)));
  TRYV(audit_log_write(c, audit_action::payroll_settings, std::nullopt, ""));
  return sp.release();
}
