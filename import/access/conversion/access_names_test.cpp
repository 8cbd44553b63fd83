// A name the books refuse stops the Access import as any refused record
// does, with the record's number and the books' reason, and leaves nothing.
#include <gtest/gtest.h>

#include <functional>

#include "import/access/conversion/access_import.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

// Runs the whole import once per case, each on a new database in its own temporary folder, with
// sound sample data in which one field has been spoiled. The error text must match exactly, record
// number included. The zero counts then show that records created before the refusal are gone too:
// the first case fails on customer 2, after customer 1 went in.
TEST(AccessImport, ANameTheBooksRefuseStopsItAtItsRecord) {
  struct Case {
    const char* what;
    std::function<void(AccessData&)> edit;
    std::string refusal;
  };
  const Case cases[] = {
      {"a customer with a right-to-left override",
       [](AccessData& d) { d.customers[1].name = "\xE2\x80\xAE" "evil"; },
       "عميل رقم 2 في Access: الاسم فيه حروف تحكم مش مسموح بيها"},
      {"a supplier with a NUL", [](AccessData& d) { d.suppliers[0].name = std::string("A\0B", 3); },
       "مورد رقم 1 في Access: الاسم فيه حروف تحكم مش مسموح بيها"},
      {"an item of 201 characters", [](AccessData& d) { d.items[0].name = std::string(201, 'x'); },
       "الصنف رقم 1 في Access: الاسم طويل أوي: أكتر من 200 حرف"},
      {"a customer's address of 201 characters", [](AccessData& d) { d.customers[0].address = std::string(201, 'a'); },
       "عميل رقم 1 في Access: العنوان طويل أوي: أكتر من 200 حرف"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir dir;
    auto c = db_init(dir.file("import-preview.db"));
    ASSERT_TRUE(c);
    AccessData d;
    d.customers = {{"أحمد", "", "", 1}, {"منى", "", "", 2}};
    d.suppliers = {{"مورد الجملة", "", "", 1}};
    d.items = {{"كوباية", "بضاعة", "قطعة", 1, 500, 1000, 0, 0, 0, true}};
    k.edit(d);
    auto r = access_import(*c, d);
    ASSERT_FALSE(r);
    EXPECT_EQ(error_text(r.error()), k.refusal);
    EXPECT_EQ(*sql_i64(*c, "SELECT count(*) FROM parties"), 0);
    EXPECT_EQ(*sql_i64(*c, "SELECT count(*) FROM items"), 0);
  }
}
