/*
 * Streams the journal from one ordered query, holding no more than the current row, and starts a
 * new transaction whenever the entry id changes. The file version wraps the stream version and
 * adds the checks on creating and closing the file.
 */
#include "bench/journal_export.h"

#include <fstream>

#include "ledger/core/try.h"

std::string journal_amount(std::int64_t v) {
  const bool negative = v < 0;
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart. For -1205, m
  // is 1205, giving "-", 12, "." and "05".
  const auto m = negative ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  const unsigned long long cents = m % 100;
  return std::string(negative ? "-" : "") + std::to_string(m / 100) + "." + (cents < 10 ? "0" : "") +
         std::to_string(cents);
}

Result<std::int64_t> journal_export(Conn& c, std::ostream& out) {
  auto st = TRY(c.prepare(
      "SELECT e.id, e.date, d.kind, d.number, a.type, a.code, l.debit, l.credit "
      "FROM journal_entries e JOIN docs d ON d.id = e.doc_id JOIN journal_lines l ON l.entry_id = e.id "
      "JOIN accounts a ON a.id = l.account_id ORDER BY e.id, l.id"));
  std::int64_t entries = 0;
  // Row ids start at 1, so -1 means no entry yet and keeps a blank line from opening the output.
  std::int64_t current = -1;
  while (TRY(st.step())) {
    const std::int64_t entry = TRY(st.i64(0));
    if (entry != current) {
      if (current >= 0) out << '\n';
      current = entry;
      ++entries;
      out << TRY(st.text(1)) << ' ' << TRY(st.text(2)) << ' ' << TRY(st.i64(3)) << '\n';
    }
    const std::int64_t debit = TRY(st.i64(6)), credit = TRY(st.i64(7));
    out << "    " << TRY(st.text(4)) << ':' << TRY(st.text(5)) << "  " << journal_amount(debit - credit) << '\n';
  }
  if (current >= 0) out << '\n';
  if (!out) return std::unexpected(error_db("writing the journal failed"));
  return entries;
}

Result<std::int64_t> journal_export_file(Conn& c, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return std::unexpected(error_db("cannot create " + path));
  auto n = journal_export(c, out);
  // Closing flushes the buffer, so a full disk may show only after it.
  out.close();
  if (n && !out) return std::unexpected(error_db("writing " + path + " failed"));
  return n;
}
