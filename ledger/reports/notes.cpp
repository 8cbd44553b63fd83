/*
 * Turns the accounts' closing balances up to a date into notes, one per category, assets before
 * liabilities. Ordinary accounts become one line each, while the customers, suppliers and
 * inventory accounts are replaced by lines per party or item, cut to the largest ones. Totals are
 * taken from the accounts and not from the lines, and the cut adds a remainder line so that both
 * agree. Numbering and the policy texts come last.
 */
#include "ledger/reports/notes.h"

#include <algorithm>
#include <optional>

#include "ledger/core/decimal_text.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/reports/account_movements.h"
#include "ledger/reports/party_balances.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

namespace {

// An item with no totals up to the date drops out through the inner join. The value is what came
// in less what went out, plus changes of value alone.
Result<std::vector<LabeledAmount>> item_values_as_of(Conn& c, std::string_view as_of) {
  // Every move up to the date, from the items' running totals.
  auto st = TRY(c.prepare(
      "SELECT i.name, m.value FROM items i JOIN (SELECT item_id, sum(value) AS value FROM (" +
      totals_through("SELECT i.id AS item_id, t.in_value - t.out_value + t.other_value AS value FROM items i "
                     "CROSS JOIN {} t ON t.item_id = i.id AND",
                     "item", 1, Through::UpTo) +
      ") GROUP BY item_id) m ON m.item_id = i.id ORDER BY i.id"));
  st.bind_all(as_of);
  std::vector<LabeledAmount> out;
  while (TRY(st.step())) out.push_back({TRY(st.text(0)), TRY(st.i64(1))});
  return out;
}

// The rate is held in hundredths of a percent, so 1450 is written as 14.5. Only the exact setting
// text "0" selects depreciation from the month after purchase; a missing setting or another text
// means the purchase month.
Result<std::vector<std::string>> policies(Conn& c) {
  std::int64_t vat_bp = TRY(vat_bp_get(c));
  std::optional<std::string> same_month = TRY(settings_get(c, "dep_same_month"));
  std::string start = same_month && *same_month == "0" ? "من الشهر اللي بعد الشراء" : "من شهر الشراء";
  return std::vector<std::string>{
      "أساس الإعداد: القوائم معدة على أساس الاستحقاق. المبيعات والمشتريات والمرتبات بتتسجل بتاريخ المستند، "
      "والتحصيل والسداد بسندات الخزينة.",
      "المخزون: بيتقيّم بالتكلفة بطريقة المتوسط المرجح المتحرك، وتكلفة كل بيع بتتثبت وقت البيع.",
      "الإيراد: المبيعات بالصافي بعد الخصم والمردودات وقبل ضريبة القيمة المضافة (" + shortest_decimal(vat_bp, 2) +
          "%)، والضريبة التزام.",
      "الأصول الثابتة: بالتكلفة، وبتتهلك بالقسط الثابت الشهري " + start +
          ". أرباح أو خسائر البيع بتظهر في قائمة الدخل.",
      "المرتبات: بتتحمّل على المصروفات بالإجمالي ومعاها حصة صاحب العمل في التأمينات، والاستقطاعات والمرتبات اللي "
      "ما اتصرفتش التزامات.",
      "قائمة التدفقات النقدية بالطريقة غير المباشرة. مفيش قيود إقفال، فأرباح الفترات اللي فاتت بتظهر مع الأرباح "
      "المحتجزة.",
  };
}

}  // namespace

std::vector<LabeledAmount> note_lines_cut(std::vector<LabeledAmount> lines, Money account_amount) {
  std::erase_if(lines, [](const LabeledAmount& l) { return l.amount == 0; });
  std::stable_sort(lines.begin(), lines.end(),
                   [](const LabeledAmount& a, const LabeledAmount& b) { return a.amount > b.amount; });
  if (lines.size() > kNoteTopLines) lines.resize(kNoteTopLines);
  std::erase_if(lines, [](const LabeledAmount& l) { return l.amount <= 0; });
  Money kept = 0;
  for (const auto& l : lines) kept += l.amount;
  if (account_amount - kept != 0) lines.push_back({"أرصدة أخرى", account_amount - kept});
  return lines;
}

Result<FinNotes> fin_notes_build(Conn& c, const std::string& as_of) {
  std::string to = TRY(period_to(std::string_view(as_of)));
  auto rows = TRY(account_movements(c, kOpenFrom, to));
  // A mapping that gives no account leaves that account as an ordinary single line instead of
  // failing the notes.
  auto customers = account_id_opt(c, "acc.customers");
  auto suppliers = account_id_opt(c, "acc.suppliers");
  auto inventory = account_id_opt(c, "acc.inventory");

  FinNotes fn;
  fn.as_of = as_of;
  // Closing balances are debit less credit, so liabilities are turned round to read as positive
  // amounts.
  for (auto [type, sign] : {std::pair<std::string_view, int>{"asset", 1}, {"liability", -1}}) {
    std::vector<std::string> categories;
    // Categories keep the order in which their first account with a balance appears; one whose
    // accounts are all zero gets no note.
    for (const auto& r : rows)
      if (r.type == type && r.closing() != 0 && std::find(categories.begin(), categories.end(), r.category) == categories.end())
        categories.push_back(r.category);
    for (const auto& category : categories) {
      Note note;
      for (const auto& r : rows) {
        if (r.type != type || r.category != category || r.closing() == 0) continue;
        Money amount = sign * r.closing();
        note.total += amount;
        std::optional<std::vector<LabeledAmount>> sub;
        // The sign given to the party balances matches the one applied to the account, otherwise
        // the cut would compare amounts of opposite direction.
        if (customers && r.id == *customers)
          sub = TRY(party_balances_as_of(c, to, PartyKind::Customer, 1));
        else if (suppliers && r.id == *suppliers)
          sub = TRY(party_balances_as_of(c, to, PartyKind::Supplier, -1));
        else if (inventory && r.id == *inventory)
          sub = TRY(item_values_as_of(c, to));
        if (!sub) {
          note.lines.push_back({r.code + "  " + r.name, amount});
          continue;
        }
        for (auto& l : note_lines_cut(std::move(*sub), amount)) note.lines.push_back(std::move(l));
      }
      std::string title = category.empty() ? "أخرى" : category;
      // The label is built before title is moved away on the next line.
      note.total_label = "إجمالي " + title;
      note.title = std::move(title);
      fn.notes.push_back(std::move(note));
    }
  }
  // Numbers run on from the assets into the liabilities, so they are given once the whole list is
  // known.
  for (std::size_t i = 0; i < fn.notes.size(); ++i)
    fn.notes[i].title = "إيضاح (" + std::to_string(i + 1) + "): " + fn.notes[i].title;
  fn.policies = TRY(policies(c));
  return fn;
}
