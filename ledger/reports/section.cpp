/*
 * Adds up account lines into a titled section, and section totals into one figure.
 */
#include "ledger/reports/section.h"

Section section_build(std::string title, std::vector<SectionLine> lines) {
  Money total = 0;
  // Summed first, because lines is moved from below.
  for (const auto& l : lines) total += l.amount;
  return Section{std::move(title), std::move(lines), total};
}

Money sections_total(const std::vector<Section>& sections) {
  Money total = 0;
  for (const auto& s : sections) total += s.total;
  return total;
}
