// Names through the program's own pipe, as a script sends them: the books'
// rules hold for the text as written in the request, a NUL or an override
// escaped in the JSON included, and the searches find a name as it is
// typed at the counter.
#include <gtest/gtest.h>

#include "app/ipc/testing_ipc.h"
#include "ledger/core/json.h"

namespace {

using namespace testing_ipc;

TEST(NamesThroughIpc, EscapedControlsAreRefusedAndSpellingsFound) {
  Sandbox s;
  const std::string db = (s.tmp.path / "company.db").string();
  const std::string long_name(201, 'n');
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                     {
                         R"({"cmd":"party_save","args":{"kind":"customer","id":null,"party":{"name":"A\u0000B"}}})",
                         R"({"cmd":"item_save","args":{"id":null,"item":{"name":"\u202Eevil","unit":"x"}}})",
                         R"({"cmd":"employee_save","args":{"id":null,"employee":{"name":"\u001b[31m","basic":1}}})",
                         req("account_create", {{"account", {{"code", "9"}, {"name", long_name}, {"type", "expense"},
                                                             {"category", ""}}}}),
                         req("party_save", {{"kind", "customer"}, {"id", nullptr}, {"party", {{"name", "أحمد"}}}}),
                         req("item_save", {{"id", nullptr}, {"item", {{"name", "إبريق"}, {"unit", "قطعة"}}}}),
                         req("parties_search", {{"kind", "customer"}, {"q", "احمد"}}),
                         req("items_search", {{"q", "ابريق"}}),
                         req("items_search", {{"q", "p٠٠٠١"}}),
                     });
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 9u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"err":"الاسم فيه حروف تحكم مش مسموح بيها"})");
  EXPECT_EQ(r.lines[1], R"({"err":"الاسم فيه حروف تحكم مش مسموح بيها"})");
  EXPECT_EQ(r.lines[2], R"({"err":"الاسم فيه حروف تحكم مش مسموح بيها"})");
  EXPECT_EQ(r.lines[3], R"({"err":"الاسم طويل أوي: أكتر من 200 حرف"})");
  EXPECT_EQ(r.lines[4], R"({"ok":1})");
  EXPECT_EQ(r.lines[5], R"({"ok":1})");
  const Json parties = Json::parse(r.lines[6])["ok"];
  ASSERT_EQ(parties.size(), 1u) << r.lines[6];
  EXPECT_EQ(parties[0]["name"], "أحمد");
  for (int i : {7, 8}) {
    const Json items = Json::parse(r.lines[static_cast<std::size_t>(i)])["ok"];
    ASSERT_EQ(items.size(), 1u) << r.lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(items[0]["name"], "إبريق");
  }
}

}  // namespace
