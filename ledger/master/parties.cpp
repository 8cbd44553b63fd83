/*
 * Stores, changes, loads and searches customers and suppliers in one parties table, told apart by
 * the kind column. Create and update pass their input through party_check first and write the
 * trimmed name it returns. Load and search select the same seven columns in the same order,
 * because party_row_map reads them by position. Errors travel back through TRY and TRYV, which
 * leave the function at the first failure.
 */
#include "ledger/master/parties.h"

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

constexpr const char* kDuplicateName = "الاسم ده موجود بالفعل";
constexpr const char* kNoun = "العميل/المورد";

// The checks shared by create and update, in their order; gives the trimmed name.
Result<std::string> party_check(const NewParty& p) {
  // Trimming comes first, so blanks around a name neither count towards its length nor make an
  // empty name look filled. The first broken rule is the one reported: a blank name with a limit
  // of -1 gives the missing name message.
  std::string name = trim(p.name);
  if (name.empty()) return invalid("الاسم مطلوب");
  TRYV(name_check(name));
  if (p.credit_limit < 0) return invalid("الحد الائتماني مينفعش يكون سالب");
  TRYV(bound_check(p.credit_limit));
  TRYV(contact_check(p.phone, p.address));
  return name;
}

}  // namespace

std::string_view party_kind_text(PartyKind k) { return k == PartyKind::Supplier ? "supplier" : "customer"; }

PartyKind party_kind_from_text(std::string_view text) {
  return text == "supplier" ? PartyKind::Supplier : PartyKind::Customer;
}

Result<std::int64_t> party_create(Conn& c, PartyKind kind, const NewParty& p) {
  std::string name = TRY(party_check(p));
  std::string_view kind_text = party_kind_text(kind);
  // The kind's count, kept beside the parties, plus one.
  std::int64_t n = TRY(sql_i64(c, "SELECT coalesce((SELECT n FROM party_counts WHERE kind = ?1), 0) + 1", kind_text));
  // The number is padded to four digits: with three customers counted, n is 4 and the code is
  // C0004.
  std::string code = code_make(kind == PartyKind::Supplier ? "S" : "C", n, 4);
  auto r = sql_run(c,
                   "INSERT INTO parties (kind, code, name, phone, address, credit_limit) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   kind_text, code, name, p.phone, p.address, p.credit_limit);
  // A name already taken within the kind is reported as kDuplicateName instead of the database's
  // own text.
  if (!r) return fail(unique_error(r.error(), kDuplicateName));
  // SQLite restores this value when a trigger ends, so it is the party's id even if a trigger
  // inserted rows elsewhere.
  return c.last_insert_id();
}

Status party_update(Conn& c, std::int64_t id, const NewParty& p) {
  std::string name = TRY(party_check(p));
  // A savepoint works both alone and inside a caller's transaction. Each return before release
  // leaves the change undone.
  auto sp = TRY(Savepoint::begin(c, "party_update"));
  auto r = sql_run(c, "UPDATE parties SET name = ?2, phone = ?3, address = ?4, credit_limit = ?5 WHERE id = ?1", id,
                   name, p.phone, p.address, p.credit_limit);
  if (!r) return fail(unique_error(r.error(), kDuplicateName));
  // Must be read before the audit insert, which sets its own count. SQLite counts matched rows, so
  // saving unchanged data still gives 1, and 0 means there is no such id.
  if (c.changes() == 0) return not_found(kNoun);
  TRYV(audit_log_write(c, audit_action::update_party, std::nullopt, std::to_string(id) + ": " + name));
  return sp.release();
}

Result<PartyRow> party_load(Conn& c, std::int64_t id) {
  auto st = TRY(c.prepare("SELECT id, kind, code, name, phone, address, credit_limit FROM parties WHERE id = ?1"));
  st.bind_all(id);
  // The id matches at most one row, so a first step without a row means not found.
  if (!TRY(st.step())) return not_found(kNoun);
  return party_row_map(st);
}

Result<std::vector<PartyRow>> party_search(Conn& c, PartyKind kind, std::string_view q) {
  // Names and codes are compared by their keys, so that a name is found
  // however it is spelt; a blank text tests no key at all.
  auto st = TRY(c.prepare(
      "SELECT id, kind, code, name, phone, address, credit_limit FROM parties "
      "WHERE kind = ?1 AND active AND (?3 = '' OR name_key(name) LIKE ?2 ESCAPE '\\' OR name_key(code) = ?3) "
      "ORDER BY name LIMIT ?4"));
  // The pattern serves the match inside names, the key the exact match on codes. Blank text gives
  // an empty key, which makes the first test true for each active row of the kind.
  st.bind_all(party_kind_text(kind), name_pattern(q), search_key(q), std::int64_t{30});
  std::vector<PartyRow> out;
  while (TRY(st.step())) out.push_back(TRY(party_row_map(st)));
  return out;
}

// The statement must already stand on a row. The numbers are the column positions of the SELECT
// lists above, so a change of order there must be made here too. Phone and address may be NULL; a
// column that can't be read as asked ends the mapping with its error.
Result<PartyRow> party_row_map(const Stmt& row) {
  PartyRow r;
  r.id = TRY(row.i64(0));
  r.kind = party_kind_from_text(TRY(row.text(1)));
  r.code = TRY(row.text(2));
  r.name = TRY(row.text(3));
  r.phone = TRY(row.opt_text(4));
  r.address = TRY(row.opt_text(5));
  r.credit_limit = TRY(row.i64(6));
  return r;
}
