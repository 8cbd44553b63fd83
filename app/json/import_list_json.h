#pragma once
// The JSON answers of the upload and of the list import: what the uploaded
// file is, and the preview of a list, written by hand in their fixed key
// order (a preview can run to many thousand rows).
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

#include "import/import_source.h"
#include "import/list_import.h"

// {"kind": "erp" | "book" | "csv", "sheets": [names]}.
std::string opened_file_json(const OpenedFile& f);

// The preview of a list: {"columns": [labels], "rows": [{"row", "values":
// [texts], "error": text or null}], "ok", "bad"}, written straight from the
// checks (list_check_rows), the rows never held: the checks run twice, once
// to measure the answer and once to write it into a buffer of exactly that
// size, so that the answer for two million rows takes its own size once and
// nothing besides. Fails as list_heading and list_check_rows do, and with
// `too_large` when the answer would pass kMaxListPreviewBytes.
Result<std::string> list_preview_answer(Conn& c, ListKind kind, const Grid& grid, std::string_view too_large);
