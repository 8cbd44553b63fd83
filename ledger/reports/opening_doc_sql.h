#pragma once
// The statements read their lines and moves from the day totals, which hold
// the opening-balances document with every other; a statement that keeps
// that document apart reads its few lines (as l) or moves (as m) again
// through these sources, the period's ends bound as ?1 and ?2. They are
// read from the document down (CROSS JOIN keeps that order): the planner
// would otherwise start from an account's or item's many lines.
#define OPENING_LINES_IN_PERIOD_SOURCE                                                                   \
  " FROM docs o CROSS JOIN journal_entries e ON e.doc_id = o.id CROSS JOIN journal_lines l ON l.entry_id = e.id " \
  "WHERE o.kind = 'opening' AND e.date >= ?1 AND e.date <= ?2"
#define OPENING_MOVES_IN_PERIOD_SOURCE                              \
  " FROM docs o CROSS JOIN stock_moves m ON m.doc_id = o.id "         \
  "WHERE o.kind = 'opening' AND m.date >= ?1 AND m.date <= ?2"
