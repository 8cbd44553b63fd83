/*
 * Posts sales, purchases and their returns, from the request to a balanced journal entry. The
 * first pass prices the lines and checks sums without writing; then the header is inserted to
 * obtain an id, and the second pass moves stock and stores each line under it. The journal is
 * built from the stored rows, and totals, discount, the limit on returns and the audit record
 * follow. Many refusals come after the first write, so the whole run depends on one transaction to
 * undo it.
 */
#include "ledger/posting/trade.h"

#include <optional>
#include <string>
#include <vector>

#include "ledger/core/audit.h"
#include "ledger/core/decimal_text.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/line_prefix.h"
#include "ledger/posting/posting_checks.h"
#include "ledger/posting/stock.h"
#include "ledger/posting/trade_amounts.h"
#include "ledger/posting/trade_returns.h"

namespace {

struct ItemInfo {
  std::string name;
  bool is_service = false;
};

// Accepts services, unlike stock_item_load, because the caller needs the flag to choose the rules
// for the line.
Result<ItemInfo> item_lookup(Conn& c, std::int64_t item_id) {
  auto st = TRY(c.prepare("SELECT name, is_service FROM items WHERE id = ?1"));
  st.bind_all(item_id);
  if (!TRY(st.step())) return not_found("الصنف");
  return ItemInfo{TRY(st.text(0)), TRY(st.boolean(1))};
}

// Free lines and purchased services may not name an account whose movements
// belong to other postings.
Status line_account_check(Conn& c, std::int64_t account_id, std::size_t line_no) {
  bool reserved = false;
  for (const char* key : {"acc.inventory", "acc.customers", "acc.suppliers", "acc.vat_in", "acc.vat_out"})
    if (TRY(account_by_key(c, key)) == account_id) reserved = true;
  // The cash flag is looked up only when no reserved account matched. That lookup also refuses an
  // account id that does not exist.
  if (!reserved && !TRY(cash_account_check(c, account_id))) return {};
  return invalid(line_prefix(line_no) +
                 "الحساب ده مينفعش يتحدد لبند حر (المخزون والعملاء والموردين والضريبة والنقدية ليهم حركاتهم)");
}

// One doc_lines row in the making. The journal step reads account_id, amount and cost from it
// again, so these must hold what was stored.
struct LineRow {
  std::optional<std::int64_t> item_id;
  std::optional<std::int64_t> account_id;
  std::string description;
  std::int64_t qty_milli = 0, price = 0, discount_bp = 0;
  Money amount = 0, vat = 0, cost = 0, doc_discount = 0;
};

Status doc_line_insert(Conn& c, std::int64_t doc_id, const LineRow& l) {
  return sql_run(c,
                 "INSERT INTO doc_lines (doc_id, item_id, account_id, description, qty_milli, price, discount_bp, "
                 "amount, vat, cost, doc_discount)\n"
                 "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                 doc_id, l.item_id, l.account_id, l.description, l.qty_milli, l.price, l.discount_bp, l.amount, l.vat,
                 l.cost, l.doc_discount);
}

// Callers fill one side and pass zero for the other. A party is given only on the settling line of
// a credit document.
JLine jline(std::int64_t account, Money debit, Money credit, std::optional<std::int64_t> party = std::nullopt) {
  JLine l;
  l.account_id = account;
  l.party_id = party;
  l.debit = debit;
  l.credit = credit;
  return l;
}

}  // namespace

// Opens the transaction; code already inside one calls trade_doc_post_in_tx directly.
Result<PostedDoc> trade_doc_post(Conn& c, const TradeDoc& d) {
  return posting_tx(c, [&] { return trade_doc_post_in_tx(c, d); });
}

// The caller must hold a transaction and roll it back on error, since a refusal in the second pass
// leaves a header, stock moves and lines already written.
Result<PostedDoc> trade_doc_post_in_tx(Conn& c, const TradeDoc& d) {
  const bool sale_kind = d.kind == TradeKind::Sale || d.kind == TradeKind::SaleReturn;
  const bool is_return = d.kind == TradeKind::SaleReturn || d.kind == TradeKind::PurchaseReturn;
  const bool credit = d.payment == Payment::Credit;
  // The enum value indexes the names table, so the two must keep the same order. The text is
  // stored in docs.kind and reused for the memo and the audit record.
  const std::string kind(ChoiceDef<TradeKind>::names[static_cast<std::size_t>(d.kind)]);

  if (d.lines.empty()) return invalid("المستند لازم يكون فيه سطر واحد على الأقل");

  // Only a cash sale or a cash sale return may go without a party.
  if (d.party_id)
    TRYV(party_kind_expect(c, *d.party_id, sale_kind ? PartyKind::Customer : PartyKind::Supplier));
  else if (credit)
    return invalid("البيع أو الشراء الآجل لازم يكون على عميل أو مورد");
  else if (!sale_kind)
    return invalid("فاتورة الشراء لازم يكون عليها مورد");

  // Stays empty on a credit document, where a cash account given in the request is not used. On a
  // cash one the request's account wins over the acc.cash setting, and either must carry the cash
  // flag.
  std::optional<std::int64_t> cash_account;
  if (!credit) {
    std::int64_t acct = d.cash_account_id ? *d.cash_account_id : TRY(account_by_key(c, "acc.cash"));
    if (!TRY(cash_account_check(c, acct))) return invalid("حساب القبض/الدفع لازم يكون خزينة أو بنك");
    cash_account = acct;
  }

  // Empty for a return that names no invoice. Such a return is allowed, but gets neither the
  // quantity check nor the total check against an invoice.
  std::optional<ReturnSource> source;
  if (!is_return && d.ref_doc_id) return invalid("الفاتورة الأصلية بتتحدد في المرتجعات بس");
  if (is_return && d.ref_doc_id)
    source = TRY(return_source_load(c, *d.ref_doc_id, d.kind == TradeKind::SaleReturn, d.party_id));

  const std::int64_t inventory = TRY(account_by_key(c, "acc.inventory"));
  // Set whenever there is a party, and a credit document always has one by now, so the settling
  // step can dereference it.
  std::optional<std::int64_t> control;
  if (d.party_id) control = TRY(account_by_key(c, sale_kind ? "acc.customers" : "acc.suppliers"));
  const std::int64_t vat_bp = TRY(vat_bp_get(c));

  // First pass: the line figures before anything is written.
  std::vector<Money> amounts;
  amounts.reserve(d.lines.size());
  i128 lines_sum = 0;
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const TradeLine& l = d.lines[i];
    const std::size_t no = i + 1;
    // A price of zero and a discount of 10000 (100%) are both allowed; the line is then worth
    // nothing but still moves stock.
    if (l.qty_milli <= 0 || l.price < 0 || l.discount_bp < 0 || l.discount_bp > 10000)
      return invalid(line_prefix(no) + "الكمية لازم أكبر من صفر، والسعر مش سالب، والخصم بين 0 و100%");
    // The inputs are bounded before they are multiplied, and the result again before it is
    // narrowed to Money.
    TRYV(line_bound_check(no, l.qty_milli));
    TRYV(line_bound_check(no, l.price));
    i128 amount = line_amount(l.qty_milli, l.price, l.discount_bp);
    TRYV(line_bound_check(no, amount));
    amounts.push_back(static_cast<Money>(amount));
    lines_sum += amount;
  }
  // Summed in 128 bits, so the total is exact when it is checked, however many lines there are.
  TRYV(bound_check(lines_sum));
  // The rest of an invoice takes what its lines hold less what the earlier
  // returns took, so that the returns add up to the invoice.
  std::optional<std::vector<LineMoney>> rest;
  if (source) rest = TRY(return_rest_match(c, source->id, d));
  std::vector<LineFigures> figures;
  if (rest) {
    // Taken as they stand, without spreading the discount or working out VAT again, which could
    // round differently from the invoice.
    for (const auto& m : *rest) figures.push_back({m.amount, m.doc_discount, m.vat});
  } else {
    if (d.discount < 0 || d.discount > lines_sum)
      return invalid("خصم الفاتورة لازم يكون بين صفر وإجمالي السطور (" + amount_short_text(lines_sum) + ")");
    // Must yield one entry per line in line order, since the second pass reads figures by the
    // line's index.
    figures = TRY(line_figures(amounts, d.discount, vat_bp));
  }
  i128 subtotal = 0, vat = 0;
  for (const auto& f : figures) {
    subtotal += f.amount;
    vat += f.vat;
  }
  TRYV(bound_check(vat));
  // The subtotal is already net of the document discount, so this sum is the document's total and
  // the discount is not taken off again.
  TRYV(bound_check(subtotal + vat));

  NewDoc header;
  header.kind = kind;
  header.date = d.date;
  header.party_id = d.party_id;
  header.payment = credit ? "credit" : "cash";
  header.cash_account_id = cash_account;
  if (source) header.ref_doc_id = source->id;
  header.note = d.note;
  // Stock moves and lines need the document id, so the header goes in first; its totals are set
  // near the end.
  const PostedDoc doc = TRY(doc_insert(c, header));

  // Second pass: items, stock and the stored lines.
  std::vector<LineRow> rows;
  rows.reserve(d.lines.size());
  i128 cost_sum = 0;
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const TradeLine& l = d.lines[i];
    const std::size_t no = i + 1;
    LineRow row;
    row.item_id = l.item_id;
    row.account_id = l.account_id;
    row.description = trim(l.description);
    row.qty_milli = l.qty_milli;
    row.price = l.price;
    row.discount_bp = l.discount_bp;
    row.amount = figures[i].amount;
    row.vat = figures[i].vat;
    row.doc_discount = figures[i].doc_discount;
    if (l.item_id) {
      const ItemInfo item = TRY(item_lookup(c, *l.item_id));
      // A purchased service needs an expense account, because no stock account can take its
      // amount. A sold service goes to the sales account and a stock item's value to inventory, so
      // neither may name one.
      if (item.is_service && !sale_kind) {
        if (!l.account_id)
          return invalid(line_prefix(no) + "\"" + item.name + "\" خدمة، فلازم تحدد لها حساب مصروف في الشراء");
        TRYV(line_account_check(c, *l.account_id, no));
      } else if (item.is_service && l.account_id) {
        return invalid(line_prefix(no) + "الخدمة في البيع بتروح لحساب المبيعات");
      } else if (!item.is_service && l.account_id) {
        return invalid(line_prefix(no) + "سطر الصنف مايتحددش له حساب");
      }
      // Placed outside the stock test below, so services are held to the invoice's quantities too.
      if (source) TRYV(return_qty_check(c, source->id, *l.item_id, l.qty_milli, no));
      // A service skips this and keeps a cost of zero.
      if (!item.is_service) {
        switch (d.kind) {
          case TradeKind::Sale:
            // The cost is known only when the goods leave, as it comes from the item's average at
            // that moment. Two lines of one item are taken out one after the other.
            row.cost = TRY(stock_out_average(c, doc.id, d.date, *l.item_id, l.qty_milli));
            break;
          case TradeKind::SaleReturn:
            // Three sources of cost, in order of preference: the invoice's remainder, the cost
            // worked out from the named invoice, and the item's current cost when no invoice is
            // named.
            if (rest)
              row.cost = (*rest)[i].cost;
            else
              row.cost = source ? TRY(sale_return_cost_from_source(c, source->id, *l.item_id, l.qty_milli))
                                : TRY(sale_return_cost_current(c, *l.item_id, l.qty_milli));
            TRYV(stock_in(c, doc.id, d.date, *l.item_id, l.qty_milli, row.cost));
            break;
          case TradeKind::Purchase:
            // Goods enter at the line amount after discounts and without VAT, which is the same
            // amount the journal debits to inventory.
            TRYV(stock_in(c, doc.id, d.date, *l.item_id, l.qty_milli, row.amount));
            row.cost = row.amount;
            break;
          case TradeKind::PurchaseReturn:
            // The rest of a purchase takes out what the invoice brought in of
            // the item less what went back: its amount may carry hundredths
            // left over by the other items' returns, its stock may not.
            row.cost = TRY(purchase_return_stock_out(c, doc.id, d.date, *l.item_id, l.qty_milli,
                                                     rest ? (*rest)[i].cost : row.amount));
            break;
        }
      }
      // The item's name is copied into the line, so a later renaming does not alter the stored
      // description.
      if (row.description.empty()) row.description = item.name;
    } else {
      // A free line has no name to fall back on, so its description is required.
      if (row.description.empty()) return invalid(line_prefix(no) + "اكتب وصف للبند اللي من غير صنف");
      if (sale_kind && l.account_id) return invalid(line_prefix(no) + "البند الحر في البيع بيروح لحساب المبيعات");
      if (!sale_kind) {
        if (!l.account_id) return invalid(line_prefix(no) + "البند اللي من غير صنف في الشراء لازم يتحدد له حساب");
        TRYV(line_account_check(c, *l.account_id, no));
      }
    }
    TRYV(doc_line_insert(c, doc.id, row));
    // Used by the two sale kinds only; the purchase kinds post from the rows.
    cost_sum += row.cost;
    rows.push_back(std::move(row));
  }
  TRYV(bound_check(cost_sum));
  const Money sub = static_cast<Money>(subtotal), tax = static_cast<Money>(vat), total = sub + tax;
  const Money cost = static_cast<Money>(cost_sum);

  // A cash document settles on its cash account, a credit one on the party.
  const std::int64_t settle = credit ? *control : *cash_account;
  const std::optional<std::int64_t> settle_party = credit ? d.party_id : std::nullopt;

  std::vector<JLine> lines;
  switch (d.kind) {
    case TradeKind::Sale:
      // With a subtotal of 1000, tax of 140 and cost of 600, the debits are 1140 + 600 and the
      // credits 1000 + 140 + 600.
      lines.push_back(jline(settle, total, 0, settle_party));
      lines.push_back(jline(TRY(account_by_key(c, "acc.sales")), 0, sub));
      lines.push_back(jline(TRY(account_by_key(c, "acc.vat_out")), 0, tax));
      lines.push_back(jline(TRY(account_by_key(c, "acc.cogs")), cost, 0));
      lines.push_back(jline(TRY(account_by_key(c, "acc.inventory")), 0, cost));
      break;
    case TradeKind::SaleReturn:
      // The sale turned round, except that the subtotal goes to the sales returns account and not
      // against sales.
      lines.push_back(jline(TRY(account_by_key(c, "acc.sales_returns")), sub, 0));
      lines.push_back(jline(TRY(account_by_key(c, "acc.vat_out")), tax, 0));
      lines.push_back(jline(settle, 0, total, settle_party));
      lines.push_back(jline(TRY(account_by_key(c, "acc.inventory")), cost, 0));
      lines.push_back(jline(TRY(account_by_key(c, "acc.cogs")), 0, cost));
      break;
    case TradeKind::Purchase:
      // Stock rows carry no account and fall to inventory, while services and free lines use their
      // own. The row amounts add up to the subtotal, so with the tax they balance the total.
      for (const auto& r : rows) lines.push_back(jline(r.account_id ? *r.account_id : inventory, r.amount, 0));
      lines.push_back(jline(TRY(account_by_key(c, "acc.vat_in")), tax, 0));
      lines.push_back(jline(settle, 0, total, settle_party));
      break;
    case TradeKind::PurchaseReturn: {
      lines.push_back(jline(settle, total, 0, settle_party));
      lines.push_back(jline(TRY(account_by_key(c, "acc.vat_in")), 0, tax));
      // Looked up at the first row without an account and then reused, so a return of services and
      // free lines alone does not need the setting.
      std::optional<std::int64_t> cogs;
      for (const auto& r : rows) {
        if (r.account_id) {
          lines.push_back(jline(*r.account_id, 0, r.amount));
          continue;
        }
        // Inventory gives up what the stock really lost, and the gap to the credited amount goes
        // to cost of goods. For an amount of 500 and a cost of 520, inventory is credited 520 and
        // cost debited 20; at a cost of 480 the 20 is a credit.
        lines.push_back(jline(inventory, 0, r.cost));
        if (!cogs) cogs = TRY(account_by_key(c, "acc.cogs"));
        if (r.cost > r.amount) lines.push_back(jline(*cogs, r.cost - r.amount, 0));
        if (r.amount > r.cost) lines.push_back(jline(*cogs, 0, r.amount - r.cost));
      }
      break;
    }
  }

  const std::string memo = doc_kind_label(kind) + " رقم " + integer_format(doc.number);
  TRYV(journal_entry_post(c, doc.id, d.date, memo, lines));
  TRYV(doc_totals_set(c, doc.id, sub, tax, total));
  if (d.discount > 0) TRYV(sql_run(c, "UPDATE docs SET discount = ?2 WHERE id = ?1", doc.id, d.discount));
  // Must follow doc_totals_set, because the check sums the stored totals and this return has to be
  // among them. An excess here undoes the whole posting.
  if (source) TRYV(returns_total_check(c, source->id, source->total));
  TRYV(audit_log_write(c, "post", doc.id, kind));
  return doc;
}
