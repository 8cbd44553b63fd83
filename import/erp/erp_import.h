#pragma once
// Taking a whole business over from an ERP workbook into new, empty books:
// the settings, the chart, the customers, suppliers, items and employees,
// the opening balances, every document of the year and the fixed assets with
// the depreciation due. Everything is written through the ledger's own
// master-data, opening, posting, payroll and asset operations, each
// committing its own work, so every record obeys the ledger's rules.
//
// Forgiving about documents, strict about structure: a document, an asset or
// the opening that the ledger refuses is reported and the import goes on; a
// sheet that cannot be read, a master-data row that cannot be created, a
// master-data date that does not read or a journal line on a code the chart
// lacks stops it with one text, leaving what was written so far.
#include <optional>
#include <string>

#include "import/erp/erp_report.h"
#include "import/workbook/workbook.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

inline constexpr std::string_view kErpScratchNotEmpty = "استيراد ملف ERP بيتعمل على بيانات فاضية بس (أول تشغيل).";

// Precondition: `c` is a newly created and migrated database (the preview's
// scratch books); any document, party or item in it stops the import.
Result<ErpReport> erp_import(Conn& c, const Workbook& book);

// The latest date of a document other than the opening; none without one.
Result<std::optional<std::string>> last_doc_date(Conn& c);

// The last month depreciation is posted through: the month of `last`, but
// never the month a year after `start` or later (then the month before it).
std::string depreciation_limit_month(std::string_view start, std::string_view last);
