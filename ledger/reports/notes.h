#pragma once
// The notes to the financial statements as of a date: the accounting
// policies, and one note per category of assets and of liabilities that
// breaks its balance down by account, and the customers, suppliers and stock
// accounts further by party and by item.
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/section.h"

struct Note {
  std::string title;  // numbered: "إيضاح (n): category"
  std::vector<LabeledAmount> lines;
  std::string total_label;  // "إجمالي category"
  Money total = 0;
  bool operator==(const Note&) const = default;
};

struct FinNotes {
  std::string as_of;  // as asked
  std::vector<std::string> policies;
  std::vector<Note> notes;
  bool operator==(const FinNotes&) const = default;
};

// The most sub-lines a control account lists by name; the rest stand together.
inline constexpr std::size_t kNoteTopLines = 8;

// `as_of` is a date (the empty text is an open end).
Result<FinNotes> fin_notes_build(Conn& c, const std::string& as_of);

// A control account's sub-lines cut down to its largest positive ones, with
// "أرصدة أخرى" holding what the rest (and any gap to the account) adds up to.
std::vector<LabeledAmount> note_lines_cut(std::vector<LabeledAmount> lines, Money account_amount);
