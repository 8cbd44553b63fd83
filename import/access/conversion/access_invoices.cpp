/*
 * Turns the source's sales and purchases into trade documents queued in w.docs; nothing is posted
 * here. Both directions run through the same code, with a Side giving the words, the tables and
 * the party map. Lines are grouped by invoice, and each invoice is split into normal lines and
 * negative ones, which become a return of their own. The discount is then adjusted so that the
 * result meets the net the source kept, when the difference is small enough to be rounding.
 * Records that cannot become a document are reported and passed over.
 */
#include "import/access/conversion/access_invoices.h"

#include <cstdlib>

#include "import/access/conversion/access_masters.h"
#include "ledger/core/money.h"

namespace {

// Points into the source data and the id map held through AccessWork, so it must not outlive them.
// `parties` maps source ids to ledger ids, and is filled before the invoices are read.
struct Side {
  bool sale = true;
  std::string_view label_word;  // "فاتورة بيع"
  std::string_view party_word;  // "عميل"
  const std::vector<AccessInvoice>* invoices = nullptr;
  const std::vector<AccessLine>* lines = nullptr;
  const std::map<std::int64_t, std::int64_t>* parties = nullptr;
};

std::string money(std::int64_t v) { return amount_format(v); }

// Worked in 128 bits because quantity times price can pass 64 bits before the division. The
// quantity is in thousandths: 3000 at 1000 gives 3000, that is 30.00.
i128 value_of(const TradeLine& l) { return div_round128(static_cast<i128>(l.qty_milli) * l.price, 1000); }

// Past what an amount can hold: the posting refuses it by its bounds.
std::int64_t held(i128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

int sign(std::int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The lowest 64-bit value has no positive counterpart and llabs is undefined for it, so it becomes
// the highest one.
std::int64_t magnitude(std::int64_t v) { return v == INT64_MIN ? INT64_MAX : std::llabs(v); }

// One unit of an amount, without item: the invoice's own additions.
TradeLine free_line(const Side& s, const AccessWork& w, std::string description, std::int64_t price) {
  TradeLine l;
  l.description = std::move(description);
  l.qty_milli = 1000;
  l.price = price;
  // A purchase line without an item has no stock to go into, so it names an account, here the one
  // in w.cogs.
  if (!s.sale) l.account_id = w.cogs;
  return l;
}

Status invoice(AccessWork& w, const Side& s, const AccessInvoice& inv, const std::vector<const AccessLine*>& lines) {
  const std::string label = fill("{} رقم {} في Access", {s.label_word, num(inv.id)});
  if (!inv.date) {
    w.skipped.add(fill("{}: مالهاش تاريخ.", {label}));
    return {};
  }
  if (lines.empty()) {
    w.skipped.add(fill("{}: مالهاش سطور (قيمتها في Access {}).", {label, money(inv.net)}));
    return {};
  }
  std::int64_t party = 0;
  // No party on the invoice and an id that is not in the map are treated alike: both fall to the
  // placeholder, so the invoice is still recorded.
  if (auto it = inv.party ? s.parties->find(*inv.party) : s.parties->end(); it != s.parties->end()) {
    party = it->second;
  } else {
    w.warnings.add(fill("{}: مالهاش {} في Access، فاتسجلت على «{} غير محدد».", {label, s.party_word, s.party_word}));
    party = TRY(placeholder_party(w, s.sale ? PartyKind::Customer : PartyKind::Supplier));
  }

  std::vector<TradeLine> normal, negative;
  i128 lines_total = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const AccessLine& a = *lines[n];
    const std::string no = num(static_cast<std::int64_t>(n + 1));
    // Summed with their signs, as the header's total is; the split into normal and negative comes
    // later.
    lines_total += a.total;
    TradeLine l;
    const AccessItem* item = nullptr;
    if (auto it = a.item ? w.items.find(*a.item) : w.items.end(); it != w.items.end()) {
      l.item_id = it->second.id;
      item = it->second.source;
    } else {
      w.warnings.add(fill("{}: سطر {} على صنف مش موجود، فاتسجل بند حر.", {label, no}));
    }
    // The text is kept only where it says something other than the item's own name. A line without
    // an item must have some text, so an empty one gets a fixed wording.
    if (!item || a.desc != item->name) l.description = a.desc;
    if (!item && l.description.empty()) l.description = "بند من Access";
    if (!s.sale && (!item || !item->track_stock)) l.account_id = w.cogs;
    // Documents carry positive figures only. The sign is worked out below and decides which of the
    // two documents gets the line.
    l.qty_milli = magnitude(a.qty_milli);
    l.price = magnitude(a.price);
    bool is_negative = false;
    if (a.qty_milli != 0 && a.price != 0) {
      const i128 computed = value_of(l);
      // Two negatives make a normal line; just one makes it negative.
      const int sg = sign(a.qty_milli) * sign(a.price);
      const i128 gap = magnitude(a.total) - computed;
      // A difference of 1 is taken as rounding. The warning changes nothing: the line goes in with
      // its quantity and price, and the source's total is not used.
      if (gap > 1 || gap < -1) {
        w.warnings.add(fill("{}: سطر {} قيمته في Access {} والكمية × السعر = {}.",
                            {label, no, money(a.total), money(held(sg * computed))}));
      }
      is_negative = sg < 0;
    } else if (a.total != 0) {
      w.warnings.add(fill("{}: سطر {} الكمية أو السعر صفر والقيمة {}، فاتسجل بند حر بالقيمة.", {label, no, money(a.total)}));
      // Quantity times price would give zero and lose the value, so the line is replaced by one
      // unit at that value. It loses its item, so no stock moves.
      l = free_line(s, w, a.desc.empty() ? std::string("بند من Access") : a.desc, magnitude(a.total));
      is_negative = a.total < 0;
    }
    (is_negative ? negative : normal).push_back(std::move(l));
  }

  // Each line may be off by a hundredth from its own rounding, so an invoice of 12 lines may
  // differ by 12.
  const std::int64_t tolerance = static_cast<std::int64_t>(lines.size());
  if (lines_total - inv.total > tolerance || inv.total - lines_total > tolerance) {
    w.warnings.add(fill("{}: الإجمالي في رأس الفاتورة {} ومجموع السطور {}.",
                        {label, money(inv.total), money(held(lines_total))}));
  }
  const i128 header_net = static_cast<i128>(inv.total) - inv.discount;
  if (header_net - inv.net > tolerance || inv.net - header_net > tolerance) {
    w.warnings.add(fill("{}: الصافي في Access {} مش = الإجمالي − الخصم ({}).",
                        {label, money(inv.net), money(held(header_net))}));
  }

  i128 d = inv.discount;
  if (d < 0) {
    // A discount cannot be negative in the document, so a surcharge becomes a normal line. It is
    // added before the sums below so that they include it.
    normal.push_back(free_line(s, w, "إضافة على الفاتورة (خصم بالسالب في Access)", magnitude(inv.discount)));
    d = 0;
  }
  i128 L = 0, R = 0;
  for (const TradeLine& l : normal) L += value_of(l);
  for (const TradeLine& l : negative) R += value_of(l);
  if (L < d) {
    // The discount belongs to the normal lines alone, and taking off more than they are worth
    // would make the document negative.
    w.warnings.add(fill("{}: الخصم {} أكبر من قيمة السطور {}، فاتقصّ.", {label, money(held(d)), money(held(L))}));
    d = L;
  }
  // The net the two documents will give together: normal lines less discount, less the return.
  const i128 N = L - d - R;
  if (inv.net != N) {
    const i128 a = inv.net - N;
    // Without normal lines there is no discount to move, so even a small difference is left and
    // only reported.
    if (!normal.empty() && a <= tolerance && -a <= tolerance) {
      if (a < 0) {
        // The net is below the lines, so the discount grows, but no further than the value of the
        // lines.
        d += std::min<i128>(-a, L - d);
      } else {
        // The net is above the lines, so the discount gives way first and a line makes up the
        // rest. With a discount of 1 and a difference of 3, the line is 2 and the discount ends at
        // 0. The line must be worked out before `d` changes.
        const i128 lowered = std::min<i128>(d, a);
        if (a > d) normal.push_back(free_line(s, w, "فرق تقريب (Access)", held(a - d)));
        d -= lowered;
      }
      ++w.rounding_corrected;
    } else {
      w.warnings.add(fill("{}: الصافي في Access {} والسطور بتطلع {}. اتسجلت بالسطور.",
                          {label, money(inv.net), money(held(N))}));
    }
  }

  const std::string note = inv.notes.empty() ? fill("Access رقم {}", {num(inv.id)})
                                             : fill("Access رقم {} — {}", {num(inv.id), inv.notes});
  if (!normal.empty()) {
    TradeDoc doc;
    doc.kind = s.sale ? TradeKind::Sale : TradeKind::Purchase;
    doc.date = *inv.date;
    // On credit, since the money arrives through the source's own payments.
    doc.payment = Payment::Credit;
    doc.party_id = party;
    doc.lines = std::move(normal);
    doc.discount = held(d);
    doc.note = note;
    w.docs.push_back({s.sale ? AccessDocKind::Sale : AccessDocKind::Purchase, *inv.date, inv.id, label, std::move(doc)});
  } else if (d > 0) {
    w.warnings.add(fill("{}: كل السطور بالسالب، فالخصم {} اتشال.", {label, money(held(d))}));
  }
  // The return carries no discount; all of it stays with the normal lines, as in the net worked
  // out above. It has the same date, party and source id as the main document.
  if (!negative.empty()) {
    w.warnings.add(fill("{}: فيها سطور بالسالب، فاتسجلت مرتجع منفصل بنفس التاريخ.", {label}));
    TradeDoc ret;
    ret.kind = s.sale ? TradeKind::SaleReturn : TradeKind::PurchaseReturn;
    ret.date = *inv.date;
    ret.payment = Payment::Credit;
    ret.party_id = party;
    ret.lines = std::move(negative);
    ret.note = note + " (مرتجع)";
    w.docs.push_back({s.sale ? AccessDocKind::SaleReturn : AccessDocKind::PurchaseReturn, *inv.date, inv.id,
                      label + " (مرتجع)", std::move(ret)});
  }
  return {};
}

Status side(AccessWork& w, const Side& s) {
  // Holds pointers into the source's line table, which must not change while they are in use.
  // Lines keep their table order, which gives the line numbers in the warnings.
  std::map<std::int64_t, std::vector<const AccessLine*>> by_doc;
  for (const AccessLine& l : *s.lines) by_doc[l.doc_id].push_back(&l);
  std::set<std::int64_t> ids;
  for (const AccessInvoice& i : *s.invoices) ids.insert(i.id);
  // Lines whose invoice is not in the file are counted and reported as one message rather than one
  // each.
  std::int64_t orphans = 0;
  for (const auto& [doc, lines] : by_doc) {
    if (!ids.contains(doc)) orphans += static_cast<std::int64_t>(lines.size());
  }
  if (orphans > 0) w.skipped.add(fill("{} سطر {} مالهمش فاتورة في Access (اتشالوا).", {num(orphans), s.label_word}));
  static const std::vector<const AccessLine*> kNone;
  for (const AccessInvoice& inv : *s.invoices) {
    auto it = by_doc.find(inv.id);
    // An invoice that is skipped returns success, so the loop goes on; an error here, such as the
    // placeholder party failing, ends the import.
    TRYV(invoice(w, s, inv, it == by_doc.end() ? kNone : it->second));
  }
  return {};
}

}  // namespace

// The customer and supplier maps must be filled by now, or every invoice would land on the
// placeholder.
Status access_invoices(AccessWork& w) {
  TRYV(side(w, Side{true, "فاتورة بيع", "عميل", &w.data.sales, &w.data.sales_lines, &w.customers}));
  return side(w, Side{false, "فاتورة شراء", "مورد", &w.data.purchases, &w.data.purchase_lines, &w.suppliers});
}
