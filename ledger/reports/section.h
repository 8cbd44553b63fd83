#pragma once
// The pieces the statements are made of: a titled group of account lines
// with its total, and a labelled figure.
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/money.h"

struct SectionLine {
  std::string code;
  std::string name;
  Money amount = 0;  // the balance turned to the side's natural sign
  std::int64_t account_id = 0;
  bool operator==(const SectionLine&) const = default;
};

struct Section {
  std::string title;
  std::vector<SectionLine> lines;
  Money total = 0;  // the sum of the lines' amounts
  bool operator==(const Section&) const = default;
};

struct LabeledAmount {
  std::string label;
  Money amount = 0;
  bool operator==(const LabeledAmount&) const = default;
};

Section section_build(std::string title, std::vector<SectionLine> lines);
// The sum of the sections' totals.
Money sections_total(const std::vector<Section>& sections);
