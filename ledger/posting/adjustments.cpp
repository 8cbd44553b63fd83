/*
 * Posts a stock count as one document with its lines, stock moves, journal entry and audit row.
 * The public function refuses bad lines before a transaction starts, then runs the body inside
 * posting_tx, so an error on a later line also undoes the earlier ones. The body inserts the
 * header first because the moves need its id, and adds up shortage and surplus as it goes.
 */
#include "ledger/posting/adjustments.h"

#include <string>

#include "ledger/core/audit.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/stock.h"
#include "ledger/posting/trade_amounts.h"

namespace {

// The name is copied from items, so renaming an item later leaves the posted line as it was. The
// value goes into cost; price and amount stay 0.
Status adjustment_line_insert(Conn& c, std::int64_t doc_id, std::int64_t item_id, std::int64_t qty_milli, Money cost) {
  return sql_run(c,
                 "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, amount, cost)\n"
                 "         SELECT ?1, id, name, ?2, 0, 0, ?3 FROM items WHERE id = ?4",
                 doc_id, qty_milli, cost, item_id);
}

Result<PostedDoc> adjustment_body(Conn& c, std::string_view date, std::string_view note,
                                  const std::vector<AdjustLine>& lines) {
  const std::int64_t inventory = TRY(account_by_key(c, "acc.inventory"));
  const std::int64_t shortage_acct = TRY(account_by_key(c, "acc.stock_shortage"));
  const std::int64_t surplus_acct = TRY(account_by_key(c, "acc.stock_surplus"));

  NewDoc header;
  header.kind = "adjustment";
  header.date = std::string(date);
  header.note = std::string(note);
  const PostedDoc doc = TRY(doc_insert(c, header));

  // 128 bits wide, so the sums cannot overflow before they are checked after the loop.
  i128 shortage = 0, surplus = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const AdjustLine& l = lines[i];
    if (l.qty_milli < 0) {
      // The sign is turned round to give the quantity leaving. Taking 2 units from 10 worth 50.00
      // costs 10.00.
      Money cost = TRY(stock_out_average(c, doc.id, date, l.item_id, -l.qty_milli));
      TRYV(adjustment_line_insert(c, doc.id, l.item_id, l.qty_milli, cost));
      shortage += cost;
    } else {
      const StockItem item = TRY(stock_item_load(c, l.item_id));
      i128 value = 0;
      if (item.on_hand_milli > 0) {
        // An item in stock takes its average and the line's unit_cost has no say: 3 units worth
        // 30.00 make 1.5 more worth 15.00.
        value = average_value(item.stock_value, item.on_hand_milli, l.qty_milli);
      } else {
        if (!l.unit_cost) return invalid("\"" + item.name + "\" رصيده صفر، فلازم تكتب تكلفة الوحدة للزيادة");
        value = unit_cost_value(l.qty_milli, *l.unit_cost);
      }
      // Has to come before the casts to Money below, which could cut off a larger value.
      TRYV(line_bound_check(i + 1, value));
      TRYV(stock_in(c, doc.id, date, l.item_id, l.qty_milli, static_cast<Money>(value)));
      TRYV(adjustment_line_insert(c, doc.id, l.item_id, l.qty_milli, static_cast<Money>(value)));
      surplus += value;
    }
  }
  TRYV(bound_check(shortage));
  TRYV(bound_check(surplus));

  // With nothing moved in value there is no entry to post: the count stands
  // on its own.
  if (shortage != 0 || surplus != 0) {
    const Money up = static_cast<Money>(surplus), down = static_cast<Money>(shortage);
    auto line = [](std::int64_t account, Money debit, Money credit) {
      JLine j;
      j.account_id = account;
      j.debit = debit;
      j.credit = credit;
      return j;
    };
    // Surplus and shortage are not netted: 25.00 found and 10.00 lost give two separate pairs of
    // lines.
    TRYV(journal_entry_post(
        c, doc.id, date, note,
        {line(inventory, up, 0), line(surplus_acct, 0, up), line(shortage_acct, down, 0), line(inventory, 0, down)}));
  }
  // Negative when more was lost than found.
  const Money net = static_cast<Money>(surplus - shortage);
  TRYV(doc_totals_set(c, doc.id, net, 0, net));
  TRYV(audit_log_write(c, "post", doc.id, "adjustment"));
  return doc;
}

}  // namespace

Result<PostedDoc> adjustment_doc_post(Conn& c, std::string_view date, std::string_view note,
                                      const std::vector<AdjustLine>& lines) {
  bool ok = !lines.empty();
  for (const auto& l : lines)
    if (l.qty_milli == 0) ok = false;
  if (!ok) return invalid("محضر الجرد لازم يكون فيه سطر واحد على الأقل بفرق مش صفر");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TRYV(line_bound_check(i + 1, lines[i].qty_milli));
    if (lines[i].unit_cost) TRYV(line_bound_check(i + 1, *lines[i].unit_cost));
  }
  return posting_tx(c, [&] { return adjustment_body(c, date, note, lines); });
}
