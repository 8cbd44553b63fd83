/*
 * Opens the file with mdbtools, refuses it when its size or catalog shows a cut, then finds each
 * name in the catalog and collects the row count its definition holds. The catalog must be read
 * before the first lookup, since table_entry walks the list that call fills.
 */
#include "import/access/odbc/table_definitions.h"

#include <mdbtools.h>
#include <sys/stat.h>

#include "import/access/row_values.h"

namespace {

struct OpenedMdb {
  MdbHandle* h = nullptr;
  ~OpenedMdb() {
    if (h) mdb_close(h);
  }
};

MdbCatalogEntry* table_entry(MdbHandle* mdb, const std::string& name) {
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (e->object_type == MDB_TABLE && ascii_iequal(e->object_name, name)) return e;
  }
  return nullptr;
}

}  // namespace

std::expected<std::vector<std::uint64_t>, std::string> definition_row_counts(const std::string& file,
                                                                             const std::vector<std::string>& tables) {
  OpenedMdb mdb{mdb_open(file.c_str(), MDB_NOFLAGS)};
  if (!mdb.h) return std::unexpected(std::string());
  // The file is written a page at a time: a cut inside the last page shows
  // here, whatever that page held.
  struct stat st {};
  // The zero test comes first because the remainder divides by the page size. With pages of 4096
  // bytes, a file of 10000 leaves 1808 and is refused.
  if (stat(file.c_str(), &st) != 0 || mdb.h->fmt->pg_size == 0 || st.st_size % mdb.h->fmt->pg_size != 0) {
    return std::unexpected(std::string());
  }
  if (!mdb_read_catalog(mdb.h, MDB_TABLE)) return std::unexpected(std::string());
  std::vector<std::uint64_t> counts;
  counts.reserve(tables.size());
  for (const std::string& name : tables) {
    MdbCatalogEntry* entry = table_entry(mdb.h, name);
    MdbTableDef* t = entry ? mdb_read_table(entry) : nullptr;
    // One unreadable definition drops the counts gathered so far, so on success counts[i] belongs
    // to tables[i], which reader_read relies on.
    if (!t) return std::unexpected(name);
    counts.push_back(t->num_rows);
    mdb_free_tabledef(t);
  }
  return counts;
}
