/*
 * Works out the money of a final return by subtraction, without touching the database. It totals
 * the invoice by item, takes off the earlier returns while checking that they were priced like the
 * invoice, then hands the remainder to the lines still open. Residue of items already returned
 * whole is added to the largest open line at the end.
 */
#include "ledger/posting/return_rest.h"

#include <map>

namespace {

// Kept in 128 bits and allowed to go negative on the way; money_ok is applied before a figure is
// narrowed to Money.
struct Sums {
  i128 amount = 0, doc_discount = 0, vat = 0, cost = 0;
  void add(const LineMoney& m, int sign = 1) {
    amount += sign * static_cast<i128>(m.amount);
    doc_discount += sign * static_cast<i128>(m.doc_discount);
    vat += sign * static_cast<i128>(m.vat);
    cost += sign * static_cast<i128>(m.cost);
  }
};

bool money_ok(i128 v) { return v >= 0 && within_bounds(v); }

}  // namespace

std::optional<std::vector<LineMoney>> return_rest(const std::vector<RestInvoiceLine>& invoice,
                                                  const std::vector<RestReturn>& earlier) {
  std::map<std::int64_t, Sums> left;  // by item: the invoice less the earlier returns
  i128 discount = 0, before = 0;
  for (const auto& l : invoice) {
    if (!l.item_id) return std::nullopt;
    left[*l.item_id].add(l.held);
    discount += l.held.doc_discount;
    // Adding the share back gives the line's amount before the document discount, the base on
    // which that discount is spread.
    before += static_cast<i128>(l.held.amount) + l.held.doc_discount;
  }

  for (const auto& r : earlier) {
    i128 r_before = 0;
    for (const auto& rl : r.lines) {
      if (!rl.item_id) return std::nullopt;
      bool priced_as_invoiced = false;
      for (const auto& l : invoice)
        if (l.item_id == rl.item_id && l.price == rl.price && l.discount_bp == rl.discount_bp) priced_as_invoiced = true;
      if (!priced_as_invoiced) return std::nullopt;
      left[*rl.item_id].add(rl.held, -1);
      r_before += static_cast<i128>(rl.held.amount) + rl.held.doc_discount;
    }
    // Halves upward, as the return form carries the invoice's discount.
    const i128 carried = before == 0 ? 0 : (2 * discount * r_before + before) / (2 * before);
    if (r.discount != carried) return std::nullopt;
  }

  std::vector<LineMoney> out;
  std::map<std::int64_t, std::size_t> first;  // by item: its first line left, in out
  for (const auto& l : invoice) {
    if (l.left_milli <= 0) continue;
    if (first.emplace(*l.item_id, out.size()).second) {
      // A placeholder, filled from the item's remainder once its later lines have been taken off.
      // If an item holds 1000 and 500 on two open lines and 333 went back, the second keeps 500
      // and the first gets 667.
      out.emplace_back();
      continue;
    }
    left[*l.item_id].add(l.held, -1);
    out.push_back(l.held);
  }
  Sums crumbs;
  for (auto& [item, sums] : left) {
    auto f = first.find(item);
    if (f == first.end()) {
      // These may be negative, so they are checked only after joining the largest line.
      crumbs.amount += sums.amount;
      crumbs.doc_discount += sums.doc_discount;
      crumbs.vat += sums.vat;
      continue;
    }
    LineMoney& m = out[f->second];
    if (!money_ok(sums.amount) || !money_ok(sums.doc_discount) || !money_ok(sums.vat) || !money_ok(sums.cost))
      return std::nullopt;
    m = {static_cast<Money>(sums.amount), static_cast<Money>(sums.doc_discount), static_cast<Money>(sums.vat),
         static_cast<Money>(sums.cost)};
  }
  // Nothing left to return is an empty list, which differs from none.
  if (out.empty()) return out;

  std::size_t largest = 0;
  for (std::size_t i = 1; i < out.size(); ++i)
    if (out[i].amount + out[i].doc_discount > out[largest].amount + out[largest].doc_discount) largest = i;
  LineMoney& big = out[largest];
  const i128 amount = big.amount + crumbs.amount, share = big.doc_discount + crumbs.doc_discount,
             vat = big.vat + crumbs.vat;
  if (!money_ok(amount) || !money_ok(share) || !money_ok(vat)) return std::nullopt;
  big.amount = static_cast<Money>(amount);
  big.doc_discount = static_cast<Money>(share);
  big.vat = static_cast<Money>(vat);
  return out;
}
