#pragma once
// The JSON answers of the upload and of the list import: what the uploaded
// file is, and the preview of a list, written by hand in their fixed key
// order (a preview can run to many thousand rows).
#include <string>

#include "import/import_source.h"
#include "import/list_import.h"

// {"kind": "erp" | "book" | "csv", "sheets": [names]}.
std::string opened_file_json(const OpenedFile& f);

// {"columns": [labels], "rows": [{"row", "values": [texts], "error": text or
// null}], "ok", "bad"}.
std::string list_preview_json(const ListPreview& p);
