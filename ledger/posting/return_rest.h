#pragma once
// The return that takes back everything still returnable of an invoice. Its
// lines priced afresh would round on their own and could add up, with the
// earlier returns, to a hundredth more or less than the invoice; so it takes
// instead what the invoice's lines hold less what the earlier returns took,
// and the returns add up to the invoice exactly.
#include <cstdint>
#include <optional>
#include <vector>

#include "ledger/core/money.h"

// The money of one document line, or of several added together.
struct LineMoney {
  Money amount = 0;        // after its share of the document discount
  Money doc_discount = 0;  // that share
  Money vat = 0;
  Money cost = 0;  // the stock value that moved with it
  bool operator==(const LineMoney&) const = default;
};

struct RestInvoiceLine {
  std::optional<std::int64_t> item_id;
  std::int64_t price = 0;
  std::int64_t discount_bp = 0;
  std::int64_t left_milli = 0;  // what is still returnable of it
  LineMoney held;               // as the invoice holds it
};

struct RestReturnLine {
  std::optional<std::int64_t> item_id;
  std::int64_t price = 0;
  std::int64_t discount_bp = 0;
  LineMoney held;
};

struct RestReturn {
  Money discount = 0;
  std::vector<RestReturnLine> lines;
};

// What the rest of the invoice takes, one entry per invoice line with
// something left, in line order. Each item's lines take what the invoice
// holds of the item less what the earlier (not voided) returns took of it:
// an item's later lines were not touched by earlier returns (they use up its
// earlier lines first) and keep their own figures, its first line left takes
// the difference. What the returns left over on items already returned whole
// (hundredths of rounding: not their stock value, which stays with its item)
// goes with the largest line left.
// None when the rest cannot be worked out that way: a line without an item
// on the invoice or on a return (such lines are not counted as returned); an
// earlier return at a price or discount the invoice does not have for the
// item, or with a document discount other than the invoice's in proportion
// (what is left would carry that difference); or a figure below zero.
std::optional<std::vector<LineMoney>> return_rest(const std::vector<RestInvoiceLine>& invoice,
                                                  const std::vector<RestReturn>& earlier);
