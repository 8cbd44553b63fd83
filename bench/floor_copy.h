#pragma once
// The floor that posting is measured against: the same rows that the
// postings wrote, copied into a second book of the same schema and settings
// by plain prepared INSERTs, one transaction per document, with none of the
// posting's reads and checks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/samples.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

struct FloorCopy {
  Conn dst;
  // Per table, the highest row id already copied.
  std::map<std::string, std::int64_t> copied;
};

// A copy of the book as it stands (the master data, before any document),
// opened with the program's own connection settings.
Result<FloorCopy> floor_open(Conn& src, const std::string& path);

// Copies the rows written since the last call. Each of `docs` gets one
// timed transaction with its rows; rows that belong to no document (the
// register row of a new asset, an audit row without a document) are copied
// first, untimed. Returns the wall and processor time of each document.
struct FloorTime {
  Nanos wall = 0;
  Nanos cpu = 0;
};
Result<std::vector<FloorTime>> floor_copy_new(FloorCopy& f, Conn& src, const std::vector<PostedDoc>& docs);
