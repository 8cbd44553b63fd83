#pragma once
// The package conventions xlsx and xlsb share: a part's relationships file,
// targets resolved against the part that names them, and relationship types
// matched by their last segment (transitional and strict OOXML name the same
// relation under different namespaces).
#include <string>
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/zip.h"

struct Relationship {
  std::string id;
  std::string type;    // as written
  std::string target;  // resolved to a part name (no leading "/"); empty when external
};

// The relationships of a part ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels";
// "" → "_rels/.rels"). A missing relationships part gives none; a malformed
// one fails Damaged.
BookResult<std::vector<Relationship>> read_relationships(const ZipArchive& zip,
                                                          std::string_view part);

// True when the type's last path segment equals `kind` ("officeDocument",
// "worksheet", "sharedStrings").
bool relationship_is(const Relationship& r, std::string_view kind);

// A target as written in the relationships of `source`: absolute ("/xl/…") or
// relative to the source's folder, with "." and ".." segments.
std::string resolve_target(std::string_view source, std::string_view target);
