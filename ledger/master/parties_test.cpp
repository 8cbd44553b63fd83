/*
 * Tests the party functions against a real database from the Books fixture, a new one for each
 * test that uses it. Rows are mostly made through the create helper and read back with party_load,
 * party_search or a counting query. Some tests change the tables with plain SQL to reach states
 * the functions don't produce, such as an inactive party, a missing trigger or a failing audit
 * table. Refusal tests compare the error and then check that the stored rows have not moved.
 */
#include "ledger/master/parties.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"

namespace {

// For tests where only the name matters: no contacts and a limit of zero.
NewParty named(std::string name) { return NewParty{std::move(name), std::nullopt, std::nullopt, 0}; }

// Returns 0 on failure after recording it, so the test goes on and later lookups by that id fail
// too.
std::int64_t create(Conn& c, PartyKind k, std::string name) {
  auto id = party_create(c, k, named(std::move(name)));
  EXPECT_TRUE(id) << error_text(id.error());
  return id ? *id : 0;
}

// Gives an error as a single list entry, so it shows up in a failed comparison instead of looking
// like an empty result.
std::vector<std::string> names(const Result<std::vector<PartyRow>>& rows) {
  std::vector<std::string> out;
  if (!rows) return {"error: " + error_text(rows.error())};
  for (const auto& r : *rows) out.push_back(r.name);
  return out;
}

}  // namespace

TEST(PartyKind, OnlySupplierReadsAsSupplier) {
  EXPECT_EQ(party_kind_from_text("supplier"), PartyKind::Supplier);
  EXPECT_EQ(party_kind_from_text("customer"), PartyKind::Customer);
  // The comparison is exact, so a capital letter is enough to make it a customer, as is any other
  // unknown text.
  EXPECT_EQ(party_kind_from_text("Supplier"), PartyKind::Customer);
  EXPECT_EQ(party_kind_from_text(""), PartyKind::Customer);
  EXPECT_EQ(party_kind_text(PartyKind::Supplier), "supplier");
  EXPECT_EQ(party_kind_text(PartyKind::Customer), "customer");
}

TEST(PartyCreate, CodesAreNumberedWithinTheKind) {
  Books b;
  std::int64_t c1 = create(b.c, PartyKind::Customer, "أحمد");
  std::int64_t s1 = create(b.c, PartyKind::Supplier, "أحمد");  // same name, other kind
  std::int64_t c2 = create(b.c, PartyKind::Customer, "محمود");
  // The supplier made in between does not use up a customer number, so the second customer is
  // C0002.
  EXPECT_EQ(party_load(b.c, c1)->code, "C0001");
  EXPECT_EQ(party_load(b.c, s1)->code, "S0001");
  EXPECT_EQ(party_load(b.c, c2)->code, "C0002");
  EXPECT_EQ(party_load(b.c, s1)->kind, PartyKind::Supplier);
  // Creating a party writes no audit row; updating one does.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
}

TEST(PartyCreate, CodesFollowTheCountOfTheKindWhoeverWroteTheRows) {
  Books b;
  create(b.c, PartyKind::Customer, "أحمد");
  // Rows written without party_create, as an older program or an import
  // would: the next code still counts them.
  ASSERT_TRUE(b.c.exec("INSERT INTO parties (kind, code, name) VALUES ('customer', 'X1', 'x1'), "
                       "('customer', 'X2', 'x2'), ('supplier', 'Y1', 'y1')"));
  // One customer came from party_create and two from plain SQL, so three are counted and the next
  // is number 4. The suppliers have one row, so theirs is number 2.
  EXPECT_EQ(party_load(b.c, create(b.c, PartyKind::Customer, "ب"))->code, "C0004");
  EXPECT_EQ(party_load(b.c, create(b.c, PartyKind::Supplier, "ب"))->code, "S0002");
  // Moving a row to the other kind moves it between the counts: the suppliers become three, and
  // the next is S0004.
  ASSERT_TRUE(b.c.exec("UPDATE parties SET kind = 'supplier' WHERE code = 'X2'"));
  EXPECT_EQ(party_load(b.c, create(b.c, PartyKind::Supplier, "ج"))->code, "S0004");
  // The customers are now three, and deleting one leaves two, so the next code is C0003.
  ASSERT_TRUE(b.c.exec("DELETE FROM parties WHERE code = 'X1'"));
  EXPECT_EQ(party_load(b.c, create(b.c, PartyKind::Customer, "ج"))->code, "C0003");

  // Written while the count's trigger was gone: the next open counts again.
  ASSERT_TRUE(b.c.exec("DROP TRIGGER party_counts_insert"));
  // With the trigger dropped, this row is not added to the kept count of three customers.
  ASSERT_TRUE(b.c.exec("INSERT INTO parties (kind, code, name) VALUES ('customer', 'X3', 'x3')"));
  // The connection is closed first, so that db_init opens the file afresh and recounts: four
  // customers are in the table and the next is number 5.
  b.c.close();
  auto reopened = db_init(b.dir.file("books.db"));
  ASSERT_TRUE(reopened) << error_text(reopened.error());
  b.c = std::move(*reopened);
  EXPECT_EQ(party_load(b.c, create(b.c, PartyKind::Customer, "د"))->code, "C0005");
}

TEST(PartyCreate, StoresNameTrimmedAndContactsUnchanged) {
  Books b;
  // The blanks and the tab around the name are expected to go, while the empty phone must stay an
  // empty text, distinct from the missing address.
  auto id = party_create(b.c, PartyKind::Customer, {"  شركة النور \t", "", std::nullopt, 50000});
  ASSERT_TRUE(id);
  auto row = party_load(b.c, *id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, "شركة النور");
  EXPECT_EQ(row->phone, std::optional<std::string>(""));  // the empty text, not NULL
  EXPECT_EQ(row->address, std::nullopt);
  EXPECT_EQ(row->credit_limit, 50000);
  // Asks the database directly, so the difference between empty and NULL is proved in storage and
  // not just in the loaded row.
  EXPECT_EQ(b.count("SELECT count(*) FROM parties WHERE phone IS NULL"), 0);
  EXPECT_EQ(b.count("SELECT count(*) FROM parties WHERE address IS NULL"), 1);

  // Contacts keep their outer blanks, unlike the name.
  auto spaced = party_create(b.c, PartyKind::Supplier, {"م", " 0100 ", " عنوان ", 0});
  ASSERT_TRUE(spaced);
  EXPECT_EQ(party_load(b.c, *spaced)->phone, std::optional<std::string>(" 0100 "));
  EXPECT_EQ(party_load(b.c, *spaced)->address, std::optional<std::string>(" عنوان "));
}

// The second case breaks two rules at once and shows that the name is checked before the limit.
// The limit of the fourth is one above the largest accepted value. The last name equals a stored
// one only after trimming.
TEST(PartyCreate, Refusals) {
  Books b;
  create(b.c, PartyKind::Customer, "أحمد");
  struct Case {
    PartyKind kind;
    NewParty p;
    const char* message;
  } cases[] = {
      {PartyKind::Customer, {"  ", std::nullopt, std::nullopt, 0}, "الاسم مطلوب"},
      {PartyKind::Customer, {"", std::nullopt, std::nullopt, -1}, "الاسم مطلوب"},
      {PartyKind::Customer, {"جديد", std::nullopt, std::nullopt, -1}, "الحد الائتماني مينفعش يكون سالب"},
      {PartyKind::Customer, {"جديد", std::nullopt, std::nullopt, 1'000'000'000'000'001}, "الرقم ده أكبر من المسموح بيه"},
      {PartyKind::Customer, {" أحمد ", std::nullopt, std::nullopt, 0}, "الاسم ده موجود بالفعل"},
  };
  for (const auto& k : cases) {
    auto r = party_create(b.c, k.kind, k.p);
    ASSERT_FALSE(r) << k.p.name;
    EXPECT_EQ(r.error(), error_from_text(k.message)) << k.p.name;
  }
  // Just the first customer is left, so none of the refused calls inserted a row.
  EXPECT_EQ(b.count("SELECT count(*) FROM parties"), 1);
  // The largest accepted limit.
  EXPECT_TRUE(party_create(b.c, PartyKind::Customer, {"حد", std::nullopt, std::nullopt, 1'000'000'000'000'000}));
}

TEST(PartyUpdate, ChangesTheDataAndAuditsIt) {
  Books b;
  std::int64_t id = create(b.c, PartyKind::Supplier, "قديم");
  // The name is given with blanks, so both the row and the audit detail below must show it
  // trimmed.
  ASSERT_TRUE(party_update(b.c, id, {"  جديد ", "0123", "القاهرة", 700}));
  auto row = party_load(b.c, id);
  EXPECT_EQ(row->name, "جديد");
  EXPECT_EQ(row->phone, std::optional<std::string>("0123"));
  EXPECT_EQ(row->address, std::optional<std::string>("القاهرة"));
  EXPECT_EQ(row->credit_limit, 700);
  // An update changes neither the code nor the kind.
  EXPECT_EQ(row->code, "S0001");
  EXPECT_EQ(row->kind, PartyKind::Supplier);
  // The audit row names no document, so doc_id is NULL, and its detail holds the party's id and
  // new name. The last step finds no second row.
  auto st = b.c.prepare("SELECT action, doc_id IS NULL, detail FROM audit_log");
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "update_party");
  EXPECT_EQ(*st->i64(1), 1);
  EXPECT_EQ(*st->text(2), std::to_string(id) + ": جديد");
  EXPECT_FALSE(*st->step());
}

TEST(PartyUpdate, RefusalsChangeNothing) {
  Books b;
  std::int64_t ahmed = create(b.c, PartyKind::Customer, "أحمد");
  std::int64_t other = create(b.c, PartyKind::Customer, "محمود");
  // Made so that the final check can give a customer a name that a supplier already has.
  create(b.c, PartyKind::Supplier, "مورد");
  struct Case {
    std::int64_t id;
    NewParty p;
    // Holds a full error, because not found is a different error from a refusal with a message.
    LedgerError error;
  } cases[] = {
      {other, named("أحمد"), error_from_text("الاسم ده موجود بالفعل")},
      {other, {"محمود", std::nullopt, std::nullopt, -1}, error_from_text("الحد الائتماني مينفعش يكون سالب")},
      {other, named(" "), error_from_text("الاسم مطلوب")},
      {9999, named("أي اسم"), error_not_found("العميل/المورد")},
      // The checks come before the lookup.
      {9999, named(""), error_from_text("الاسم مطلوب")},
  };
  // Each case fails at a different point: the duplicate at the UPDATE itself, the limit and the
  // blank names before the savepoint opens, and the unknown id after an UPDATE that matched
  // nothing.
  for (const auto& k : cases) {
    auto r = party_update(b.c, k.id, k.p);
    ASSERT_FALSE(r) << k.p.name;
    EXPECT_EQ(r.error(), k.error) << k.p.name;
  }
  EXPECT_EQ(party_load(b.c, other)->name, "محمود");
  // A refused update must leave no audit row either.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
  // A customer may take a supplier's name.
  EXPECT_TRUE(party_update(b.c, ahmed, named("مورد")));
}

TEST(PartyUpdate, RunsInsideTheCallersTransaction) {
  Books b;
  std::int64_t id = create(b.c, PartyKind::Customer, "قبل");
  {
    // party_update opens its savepoint inside this transaction. Releasing it must not commit the
    // outer one, which is why the transaction is checked to be still open afterwards.
    auto tx = Tx::begin(b.c);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(party_update(b.c, id, named("بعد")));
    ASSERT_TRUE(b.c.in_transaction());
    // Undoes the new name and its audit row together, though the update had reported success.
    tx->rollback();
  }
  EXPECT_EQ(party_load(b.c, id)->name, "قبل");
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
}

TEST(PartyUpdate, AFailedAuditWriteUndoesTheChange) {
  Books b;
  std::int64_t id = create(b.c, PartyKind::Customer, "قبل");
  // Makes the audit insert fail after the UPDATE has already run, so the old name can come back
  // only by undoing the savepoint.
  ASSERT_TRUE(b.c.exec("CREATE TRIGGER audit_fails BEFORE INSERT ON audit_log BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  auto r = party_update(b.c, id, named("بعد"));
  ASSERT_FALSE(r);
  // The text raised by the trigger reaches the caller as a database error.
  EXPECT_EQ(r.error(), error_db("disk full"));
  EXPECT_EQ(party_load(b.c, id)->name, "قبل");
  // Outside a transaction, SQLite opens one with the savepoint; it must be closed after the
  // failure too, or later writes would fall inside it.
  EXPECT_FALSE(b.c.in_transaction());
}

TEST(PartyLoad, MissingIdIsNotFound) {
  Books b;
  auto r = party_load(b.c, 42);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "العميل/المورد مش موجود");
}

TEST(PartySearch, MatchesNamesAnywhereAndCodesExactly) {
  Books b;
  // The names come in pairs that differ just where a LIKE wildcard would match: an unescaped
  // "100%" would also find the name with 1000, and "a_b" would also find "axb".
  create(b.c, PartyKind::Customer, "مؤسسة 100% جودة");
  create(b.c, PartyKind::Customer, "مؤسسة 1000 جودة");
  create(b.c, PartyKind::Customer, "a_b");
  create(b.c, PartyKind::Customer, "axb");
  create(b.c, PartyKind::Supplier, "مورد axb");
  using V = std::vector<std::string>;
  EXPECT_EQ(names(party_search(b.c, PartyKind::Customer, "100%")), V{"مؤسسة 100% جودة"});
  EXPECT_EQ(names(party_search(b.c, PartyKind::Customer, "a_b")), V{"a_b"});
  // The fourth customer has the code C0004, and blanks around the typed code are ignored.
  EXPECT_EQ(names(party_search(b.c, PartyKind::Customer, " C0004 ")), V{"axb"});
  // A code typed in lower case is the code: codes are compared as name keys.
  EXPECT_EQ(names(party_search(b.c, PartyKind::Customer, "c0004")), V{"axb"});
  // A supplier's code finds nothing among the customers, as the kind limits codes as well as
  // names.
  EXPECT_EQ(names(party_search(b.c, PartyKind::Customer, "S0001")), V{});
  EXPECT_EQ(names(party_search(b.c, PartyKind::Supplier, "S0001")), V{"مورد axb"});
  EXPECT_EQ(names(party_search(b.c, PartyKind::Supplier, "xb")), V{"مورد axb"});
}

TEST(PartySearch, BlankTextGivesTheFirstThirtyActiveByName) {
  Books b;
  // Created from 40 down to 1, so the order of ids is the reverse of the order by name. The
  // leading zero makes the text order follow the numbers: 02 sorts before 10.
  for (int i = 40; i >= 1; --i) create(b.c, PartyKind::Customer, "عميل " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  // Would come first by name, so a search that mixed the kinds would show it at the front.
  create(b.c, PartyKind::Supplier, "عميل 00");
  ASSERT_TRUE(b.c.exec("UPDATE parties SET active = 0 WHERE name = 'عميل 02'"));
  auto rows = party_search(b.c, PartyKind::Customer, "  ");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 30u);
  EXPECT_EQ(rows->front().name, "عميل 01");
  EXPECT_EQ((*rows)[1].name, "عميل 03");
  // Number 02 is inactive, so the thirty rows are 01 and then 03 to 31.
  EXPECT_EQ(rows->back().name, "عميل 31");
  EXPECT_EQ(party_search(b.c, PartyKind::Customer, "")->size(), 30u);
  // The inactive party is still loaded by id.
  EXPECT_TRUE(party_load(b.c, *sql_i64(b.c, "SELECT id FROM parties WHERE name = 'عميل 02'")));
}

TEST(PartyRowMap, ReadsTheColumnsStrictly) {
  auto c = Conn::open(":memory:");
  ASSERT_TRUE(c);
  // A SELECT of constants supplies the row, so the mapping is tested by column position without
  // any tables.
  auto st = c->prepare("SELECT 7, 'other', 'C0007', 'n', NULL, 'addr', 12");
  ASSERT_TRUE(*st->step());
  auto row = party_row_map(*st);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, 7);
  // The unknown kind 'other' is read as a customer and is not an error.
  EXPECT_EQ(row->kind, PartyKind::Customer);
  EXPECT_EQ(row->phone, std::nullopt);
  EXPECT_EQ(row->address, std::optional<std::string>("addr"));
  EXPECT_EQ(row->credit_limit, 12);

  // The limit is the text '12' here. It must be refused as a database error, not converted to a
  // number.
  auto bad = c->prepare("SELECT 7, 'supplier', 'S0007', 'n', NULL, NULL, '12'");
  ASSERT_TRUE(*bad->step());
  auto r = party_row_map(*bad);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Db);
}
