#pragma once
// The documents of an ERP workbook: every invoice, return, stock count,
// voucher, employee cash movement, payroll sheet and journal entry is read
// into the record its posting takes, all of them are put in one order (by
// date, then a fixed rank of their sheet, then row) and posted one by one
// through the ledger's own postings. A refused document is listed and the
// rest are posted all the same, so the user sees exactly what to enter by
// hand.
//
// On one date the sheets rank: purchases 0, sales returns 1, sales 2,
// purchase returns 3, stock counts and payroll 4, receipts 5, payments 6,
// journal entries 7. Two exceptions keep a document's meaning: a payroll
// sheet sorts at its month's last day (the date it is posted on, after the
// month's advances), and a return sorts right after the invoice it names when
// both share a date, so that it keeps its reference.
#include "import/cell.h"
#include "import/erp/erp_names.h"
#include "import/erp/erp_report.h"
#include "import/workbook/workbook.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// The records an ERP import holds until it is done (a master row, a line of
// a document, a row skipped) number at most kMaxErpRecords, and the texts
// they keep (names, numbers, notes, each copy counted) take at most
// kMaxErpTextBytes: with one sheet's grid and the upload beside them, the
// import stays within the memory it may take. Past either the sheet being
// read is too large for the program.
inline constexpr std::uint64_t kMaxErpRecords = 200'000;
inline constexpr std::uint64_t kMaxErpTextBytes = 16ull << 20;
class ErpRecords {
 public:
  // One record more of `sheet`, keeping `text_bytes` of texts; fails with
  // الشيت "<sheet>" كبير أوي على البرنامج past either limit.
  Status take(std::string_view sheet, std::uint64_t text_bytes);

 private:
  std::uint64_t count_ = 0;
  std::uint64_t text_bytes_ = 0;
};

// Text of the stop on a journal line whose code the chart sheet lacks.
std::string erp_journal_code_refusal(std::string_view key, std::string_view code);

// Collects every document of the trade, stock-count, voucher and journal
// sheets and, `with_payroll` (the payroll sheet is read only together with
// the employee sheet), of the payroll; then posts them in order, each in its
// own transaction. The sheets are read one at a time. Adds to `report`: `posted`, one `failed` line per refusal
// ("<label> (<date>): <the ledger's text>"), one `skipped` line per voucher
// row of an unknown label and per payroll row of an employee not imported.
// Stops, before anything is posted, with the reader's text when one of the
// sheets cannot be read, with erp_journal_code_refusal, and when the records
// pass kMaxErpRecords.
Status erp_documents_post(Conn& c, const Workbook& book, const ErpNames& names, bool with_payroll,
                          ErpRecords& records, ErpReport& report);
