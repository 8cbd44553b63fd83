/*
 * Small helpers that collect the report's notes and build their sentences.
 */
#include "import/access/conversion/access_work.h"

#include "ledger/core/money.h"

void CappedList::add(std::string line) {
  if (lines.size() < kAccessNoteCap) lines.push_back(std::move(line));
  else ++dropped;
}

void CappedList::direct(std::string line) { lines.push_back(std::move(line)); }

// Inserted text is not scanned again, so a "{}" inside a name stays as it is. Placeholders beyond
// the arguments are left in place, and spare arguments are ignored.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  auto it = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && it != args.end()) {
      out += *it++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string num(std::int64_t v) { return integer_format(v); }
