/*
 * Runs the item functions on a new set of books per test and checks rows, messages and audit
 * entries. The helpers create an item, load it back through the full list and reduce result rows
 * to their codes, which keeps the expectations short. Plain SQL does what the item functions do
 * not: it fills the table in bulk, puts an item on a document, sets stock figures, switches an
 * item off and makes the audit write fail.
 */
#include "ledger/master/items.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"

namespace {

NewItem goods(std::string name, std::int64_t price = 0) { return NewItem{std::move(name), "قطعة", price, 0, false}; }

// Not a void function, so it cannot use ASSERT: a failure is recorded and the test goes on with id
// 0.
std::int64_t create(Conn& c, const NewItem& p) {
  auto id = item_create(c, p);
  EXPECT_TRUE(id) << error_text(id.error());
  return id ? *id : 0;
}

// Going through the full list and not the search finds inactive items too. A miss is recorded as a
// failure and gives an empty row.
ItemRow load(Conn& c, std::int64_t id) {
  auto rows = item_list(c);
  EXPECT_TRUE(rows);
  for (const auto& r : *rows)
    if (r.id == id) return r;
  ADD_FAILURE() << "no item " << id;
  return {};
}

// An error becomes a one-element list, so a failed comparison prints its cause and an error never
// passes for an empty result.
template <class Rows>
std::vector<std::string> codes(const Rows& rows) {
  std::vector<std::string> out;
  if (!rows) return {"error: " + error_text(rows.error())};
  for (const auto& r : *rows) out.push_back(r.code);
  return out;
}

// A document line that names the item, written as a posting would.
void name_on_a_document(Conn& c, std::int64_t item_id) {
  // count(*) gives one row even from an empty docs table, so the first document gets number 1.
  ASSERT_TRUE(sql_run(c, "INSERT INTO docs (kind, number, date) SELECT 'sale', count(*) + 1, '2024-01-01' FROM docs"));
  // last_insert_id() must be read straight after the docs insert, since the next insert replaces
  // it.
  ASSERT_TRUE(sql_run(c,
                      "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, amount) "
                      "VALUES (?1, ?2, '', 1000, 100, 100)",
                      c.last_insert_id(), item_id));
}

}  // namespace

TEST(ItemCreate, CodesFollowTheCountAndSortAsText) {
  Books b;
  std::int64_t first = create(b.c, {"  زيت ", " لتر ", 2500, 3000, false});
  ItemRow row = load(b.c, first);
  EXPECT_EQ(row.code, "P0001");
  EXPECT_EQ(row.name, "زيت");
  EXPECT_EQ(row.unit, "لتر");
  EXPECT_EQ(row.sale_price, 2500);
  EXPECT_EQ(row.reorder_milli, 3000);
  EXPECT_EQ(row.on_hand_milli, 0);
  EXPECT_EQ(row.stock_value, 0);
  EXPECT_FALSE(row.is_service);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);

  // Rows 2..9999 as earlier creations would have left them.
  ASSERT_TRUE(b.c.exec(
      "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
      "INSERT INTO items (code, name, unit) SELECT printf('P%04d', i), 'item ' || i, 'u' FROM n"));
  // 9999 rows exist, so the count plus one is 10000 and the code grows to five digits.
  std::int64_t last = create(b.c, goods("العاشر ألف"));
  EXPECT_EQ(load(b.c, last).code, "P10000");
  auto rows = item_list(b.c);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 10000u);
  // P0001 to P1000 fill places 0 to 999. P10000 begins with P1000 and so follows it at once, ahead
  // of P1001.
  EXPECT_EQ((*rows)[999].code, "P1000");
  EXPECT_EQ((*rows)[1000].code, "P10000");
  EXPECT_EQ((*rows)[1001].code, "P1001");
}

TEST(ItemCreate, ServiceKeepsNoReorderLevel) {
  Books b;
  std::int64_t id = create(b.c, {"توصيل", "مرة", 1000, 5000, true});
  ItemRow row = load(b.c, id);
  EXPECT_TRUE(row.is_service);
  EXPECT_EQ(row.reorder_milli, 0);
}

TEST(ItemCheck, RefusalsInTheirOrder) {
  // The third case has blank texts and negative numbers together and shows that the texts are
  // checked first. The service with a level of -1 is refused although a service stores 0. The last
  // two lie one above the bound of 1,000,000,000,000,000, which the end of the test accepts.
  struct Case {
    NewItem p;
    const char* message;
  } cases[] = {
      {{" ", "قطعة", 0, 0, false}, "اسم الصنف والوحدة مطلوبين"},
      {{"زيت", "\t", 0, 0, false}, "اسم الصنف والوحدة مطلوبين"},
      {{"", "", -1, -1, false}, "اسم الصنف والوحدة مطلوبين"},
      {{"زيت", "لتر", -1, 0, false}, "السعر وحد الطلب مينفعش يكونوا سالب"},
      {{"زيت", "لتر", 0, -1, true}, "السعر وحد الطلب مينفعش يكونوا سالب"},
      {{"زيت", "لتر", 1'000'000'000'000'001, 0, false}, "الرقم ده أكبر من المسموح بيه"},
      {{"زيت", "لتر", 0, 1'000'000'000'000'001, false}, "الرقم ده أكبر من المسموح بيه"},
  };
  Books b;
  for (const auto& k : cases) {
    auto r = item_check(k.p);
    ASSERT_FALSE(r) << k.p.name << "/" << k.p.unit;
    EXPECT_EQ(r.error(), error_from_text(k.message));
    auto created = item_create(b.c, k.p);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error(), error_from_text(k.message));
  }
  EXPECT_EQ(b.count("SELECT count(*) FROM items"), 0);
  EXPECT_TRUE(item_check({"زيت", "لتر", 1'000'000'000'000'000, 1'000'000'000'000'000, false}));
}

TEST(ItemCreate, DuplicateNameIsRefused) {
  Books b;
  create(b.c, goods("زيت"));
  auto r = item_create(b.c, goods(" زيت "));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("اسم الصنف موجود بالفعل"));
  EXPECT_EQ(b.count("SELECT count(*) FROM items"), 1);
  // The failed creation took no number.
  EXPECT_EQ(load(b.c, create(b.c, goods("سكر"))).code, "P0002");
}

TEST(ItemUpdate, ChangesTheDataAndAuditsIt) {
  Books b;
  std::int64_t id = create(b.c, {"زيت", "لتر", 100, 2000, false});
  // The item form carries no stock figures, so they are planted here to show that an update leaves
  // them alone.
  ASSERT_TRUE(sql_run(b.c, "UPDATE items SET on_hand_milli = 5000, stock_value = 400 WHERE id = ?1", id));
  // No document names the item, so it may become a service, and its level of 5000 is then stored
  // as 0.
  ASSERT_TRUE(item_update(b.c, id, {" زيت ذرة ", " زجاجة ", 150, 5000, true}));
  ItemRow row = load(b.c, id);
  EXPECT_EQ(row.code, "P0001");
  EXPECT_EQ(row.name, "زيت ذرة");
  EXPECT_EQ(row.unit, "زجاجة");
  EXPECT_EQ(row.sale_price, 150);
  EXPECT_EQ(row.reorder_milli, 0);  // a service
  EXPECT_TRUE(row.is_service);
  EXPECT_EQ(row.on_hand_milli, 5000);
  EXPECT_EQ(row.stock_value, 400);
  // The creation wrote no audit entry, so the first row is the update's.
  auto st = b.c.prepare("SELECT action, doc_id IS NULL, detail FROM audit_log");
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "update_item");
  EXPECT_EQ(*st->i64(1), 1);
  EXPECT_EQ(*st->text(2), std::to_string(id) + ": زيت ذرة");
}

TEST(ItemUpdate, ServiceFlagIsFixedOnceADocumentNamesTheItem) {
  Books b;
  std::int64_t stock = create(b.c, goods("زيت"));
  std::int64_t service = create(b.c, {"توصيل", "مرة", 0, 0, true});
  name_on_a_document(b.c, stock);
  name_on_a_document(b.c, service);
  const char* fixed = "نوع الصنف (مخزني أو خدمة) مايتغيرش بعد ما يتسجل عليه مستندات. اعمل صنف جديد";
  auto r = item_update(b.c, stock, {"زيت", "قطعة", 0, 0, true});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text(fixed));
  r = item_update(b.c, service, {"توصيل", "مرة", 0, 0, false});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text(fixed));
  EXPECT_FALSE(load(b.c, stock).is_service);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
  // With the flag unchanged the rest may change.
  ASSERT_TRUE(item_update(b.c, stock, {"زيت عباد", "لتر", 900, 1000, false}));
  EXPECT_EQ(load(b.c, stock).name, "زيت عباد");
  // An item no document names may switch.
  std::int64_t fresh = create(b.c, goods("سكر"));
  EXPECT_TRUE(item_update(b.c, fresh, {"سكر", "قطعة", 0, 0, true}));
}

TEST(ItemUpdate, RefusalsChangeNothing) {
  Books b;
  create(b.c, goods("زيت"));
  std::int64_t sugar = create(b.c, goods("سكر", 300));
  // Id 9999 with a blank unit reports the unit: the check comes before the lookup. The duplicate
  // name is found by the UPDATE itself, with the savepoint already open.
  struct Case {
    std::int64_t id;
    NewItem p;
    LedgerError error;
  } cases[] = {
      {9999, goods("أرز"), error_not_found("الصنف")},
      {9999, {"أرز", " ", 0, 0, false}, error_from_text("اسم الصنف والوحدة مطلوبين")},
      {sugar, goods("زيت"), error_from_text("اسم الصنف موجود بالفعل")},
      {sugar, goods("سكر", -5), error_from_text("السعر وحد الطلب مينفعش يكونوا سالب")},
  };
  for (const auto& k : cases) {
    auto r = item_update(b.c, k.id, k.p);
    ASSERT_FALSE(r) << k.p.name;
    EXPECT_EQ(r.error(), k.error) << k.p.name;
  }
  EXPECT_EQ(load(b.c, sugar).name, "سكر");
  EXPECT_EQ(load(b.c, sugar).sale_price, 300);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
  // A savepoint left open by the duplicate-name refusal would still count as a transaction.
  EXPECT_FALSE(b.c.in_transaction());
}

TEST(ItemUpdate, AFailedAuditWriteUndoesTheChange) {
  Books b;
  std::int64_t id = create(b.c, goods("زيت", 100));
  ASSERT_TRUE(b.c.exec("CREATE TRIGGER audit_fails BEFORE INSERT ON audit_log BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  auto r = item_update(b.c, id, goods("زيت", 200));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_db("disk full"));
  // The UPDATE to 200 had already run when the audit insert aborted, so 100 shows that it was
  // taken back.
  EXPECT_EQ(load(b.c, id).sale_price, 100);
}

TEST(ItemSearch, MatchesNamesAnywhereAndCodesExactly) {
  Books b;
  create(b.c, goods("قطن 100% مصري"));  // P0001
  create(b.c, goods("قطن 1000 مصري"));  // P0002
  create(b.c, goods("a_b"));            // P0003
  create(b.c, goods("axb"));            // P0004
  create(b.c, goods("ب مصري"));         // P0005
  create(b.c, goods("أ مصري"));         // P0006
  using V = std::vector<std::string>;
  EXPECT_EQ(codes(item_search(b.c, "100%")), V{"P0001"});
  // An underscore becomes a space in the key of both the search and the name, so axb does not
  // match.
  EXPECT_EQ(codes(item_search(b.c, "a_b")), V{"P0003"});
  EXPECT_EQ(codes(item_search(b.c, "P0004")), V{"P0004"});
  EXPECT_EQ(codes(item_search(b.c, "  P0004\t")), V{"P0004"});
  // A code typed in lower case is the code: codes are compared as name keys.
  EXPECT_EQ(codes(item_search(b.c, "p0004")), V{"P0004"});
  // The names of P0001 and P0002 differ first at % and 0, and % sorts lower, so P0001 comes first.
  EXPECT_EQ(codes(item_search(b.c, "مصري")), (V{"P0006", "P0005", "P0001", "P0002"}));  // by name
  ASSERT_TRUE(b.c.exec("UPDATE items SET active = 0 WHERE code = 'P0004'"));
  EXPECT_EQ(codes(item_search(b.c, "P0004")), V{});
  // The list does not look at the flag.
  EXPECT_EQ(item_list(b.c)->size(), 6u);
}

TEST(ItemSearch, BlankTextGivesTheFirstThirtyActiveByName) {
  Books b;
  // Created from 35 down to 1, so name 01 has code P0035 and the order by name cannot come from
  // the order of creation. The leading zero makes the names sort as their numbers do.
  for (int i = 35; i >= 1; --i) create(b.c, goods("صنف " + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  auto rows = item_search(b.c, " ");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 30u);
  EXPECT_EQ(rows->front().name, "صنف 01");
  EXPECT_EQ(rows->back().name, "صنف 30");
  EXPECT_EQ(rows->front().code, "P0035");
}
