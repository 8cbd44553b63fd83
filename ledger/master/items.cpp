/*
 * Checks, stores, changes and reads the items of the books in SQLite. Both writes run item_check
 * first, trim the texts they bind and report a name already in use with its own message. An update
 * also wraps its row change and audit row in one savepoint, while a creation writes no audit row.
 * The list and the search select the same columns and share item_rows for mapping them.
 */
#include "ledger/master/items.h"

#include <optional>

#include "ledger/core/audit.h"
#include "ledger/core/money.h"
#include "ledger/core/name_key.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/core/unique_error.h"
#include "ledger/master/codes.h"
#include "ledger/master/like_pattern.h"
#include "ledger/master/name_rules.h"

namespace {

// The order is the contract with item_row_map, which reads these by index from 0 to 8. A macro
// lets the text join the neighbouring literals at compile time.
#define ITEM_COLUMNS "id, code, name, unit, sale_price, reorder_milli, on_hand_milli, stock_value, is_service"

constexpr const char* kDuplicateName = "اسم الصنف موجود بالفعل";
constexpr const char* kNoun = "الصنف";

std::int64_t stored_reorder(const NewItem& p) { return p.is_service ? 0 : p.reorder_milli; }

Result<std::vector<ItemRow>> item_rows(Stmt& st) {
  std::vector<ItemRow> out;
  while (TRY(st.step())) out.push_back(TRY(item_row_map(st)));
  return out;
}

}  // namespace

Status item_check(const NewItem& p) {
  if (trim_view(p.name).empty() || trim_view(p.unit).empty()) return invalid("اسم الصنف والوحدة مطلوبين");
  TRYV(name_check(trim_view(p.name)));
  if (p.sale_price < 0 || p.reorder_milli < 0) return invalid("السعر وحد الطلب مينفعش يكونوا سالب");
  TRYV(bound_check(p.sale_price));
  TRYV(bound_check(p.reorder_milli));
  return {};
}

Result<std::int64_t> item_create(Conn& c, const NewItem& p) {
  TRYV(item_check(p));
  // With 9999 rows this gives 10000 and the code P10000, as 4 is a minimum width. A refused insert
  // adds no row, so its number goes to the next creation.
  std::int64_t n = TRY(sql_i64(c, "SELECT count(*) + 1 FROM items"));
  auto r = sql_run(c,
                   "INSERT INTO items (code, name, unit, sale_price, reorder_milli, is_service) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   code_make("P", n, 4), trim(p.name), trim(p.unit), p.sale_price, stored_reorder(p), p.is_service);
  if (!r) return fail(unique_error(r.error(), kDuplicateName));
  return c.last_insert_id();
}

Status item_update(Conn& c, std::int64_t id, const NewItem& p) {
  TRYV(item_check(p));
  auto stored = TRY(sql_opt_i64(c, "SELECT is_service FROM items WHERE id = ?1", id));
  if (!stored) return not_found(kNoun);
  // Document lines are looked up only when the flag would change, so an item already in use can
  // still get a new name or price.
  if ((*stored != 0) != p.is_service) {
    bool named = TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM doc_lines WHERE item_id = ?1)", id)) != 0;
    if (named) return invalid("نوع الصنف (مخزني أو خدمة) مايتغيرش بعد ما يتسجل عليه مستندات. اعمل صنف جديد");
  }
  std::string name = trim(p.name);
  // A return before release() leaves the savepoint unreleased, which takes the UPDATE back if the
  // audit write fails.
  auto sp = TRY(Savepoint::begin(c, "item_update"));
  auto r = sql_run(c,
                   "UPDATE items SET name = ?2, unit = ?3, sale_price = ?4, reorder_milli = ?5, is_service = ?6 "
                   "WHERE id = ?1",
                   id, name, trim(p.unit), p.sale_price, stored_reorder(p), p.is_service);
  if (!r) return fail(unique_error(r.error(), kDuplicateName));
  // Read before the audit insert, which would replace the count of changed rows.
  if (c.changes() == 0) return not_found(kNoun);
  TRYV(audit_log_write(c, audit_action::update_item, std::nullopt, std::to_string(id) + ": " + name));
  return sp.release();
}

Result<std::vector<ItemRow>> item_list(Conn& c) {
  auto st = TRY(c.prepare("SELECT " ITEM_COLUMNS " FROM items ORDER BY code"));
  return item_rows(st);
}

Result<std::vector<ItemRow>> item_search(Conn& c, std::string_view q) {
  // As the party search: keys on both sides, none tested for a blank text.
  auto st = TRY(c.prepare("SELECT " ITEM_COLUMNS
                          " FROM items WHERE active AND (?2 = '' OR name_key(name) LIKE ?1 ESCAPE '\\'"
                          " OR name_key(code) = ?2) ORDER BY name LIMIT ?3"));
  // For 100% the pattern is %100\%% and the bare key 100%; a blank text has an empty key, which
  // lets every active item through up to the limit.
  st.bind_all(name_pattern(q), search_key(q), std::int64_t{30});
  return item_rows(st);
}

Result<ItemRow> item_row_map(const Stmt& row) {
  ItemRow r;
  r.id = TRY(row.i64(0));
  r.code = TRY(row.text(1));
  r.name = TRY(row.text(2));
  r.unit = TRY(row.text(3));
  r.sale_price = TRY(row.i64(4));
  r.reorder_milli = TRY(row.i64(5));
  r.on_hand_milli = TRY(row.i64(6));
  r.stock_value = TRY(row.i64(7));
  r.is_service = TRY(row.boolean(8));
  return r;
}
