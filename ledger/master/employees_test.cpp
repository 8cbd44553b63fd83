/*
 * Runs the employee functions and the JSON reader of NewEmployee, with a new database file for
 * each fixture test. SetUp opens the connection and form() fills in a name and a basic wage, so a
 * test sets just the fields it is about. Refusals are compared by their message text, while direct
 * SQL plants codes, breaks the audit write and counts the rows a call left behind.
 */
#include "ledger/master/employees.h"

#include <gtest/gtest.h>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

namespace {

// c is declared after dir and so destroyed before it: the connection goes before the directory
// object that holds its file.
struct EmployeesTest : ::testing::Test {
  TempDir dir;
  Conn c;
  void SetUp() override {
    auto r = db_init(dir.file("books.db"));
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a connection
    // that was never opened.
    ASSERT_TRUE(r) << error_text(r.error());
    c = std::move(*r);
  }
  NewEmployee form(std::string name, Money basic = 500000) {
    NewEmployee e;
    e.name = std::move(name);
    e.basic = basic;
    return e;
  }
  std::int64_t count(const char* sql) { return *sql_i64(c, sql); }
};

// Success gives an empty text, so a comparison with an expected message also fails when the call
// was wrongly accepted.
std::string text_of(const Status& s) { return s ? "" : error_text(s.error()); }
template <class T>
std::string text_of(const Result<T>& r) {
  return r ? "" : error_text(r.error());
}

}  // namespace

TEST_F(EmployeesTest, CodesAreNumberedFromE001AndSkipForeignCodes) {
  auto a = employee_create(c, form("أحمد"));
  ASSERT_TRUE(a) << text_of(a);
  EXPECT_EQ(employee_get(c, *a)->code, "E001");
  // Codes written by hand elsewhere: X5 is not counted, the highest E number is.
  ASSERT_TRUE(sql_run(c, "INSERT INTO employees (code, name) VALUES ('X5', 'x'), ('E009', 'y')"));
  // The highest E number is 9, so the next code is 10 padded to three digits; counting the three
  // rows would have given E004.
  auto b = employee_create(c, form("بسمة"));
  ASSERT_TRUE(b);
  EXPECT_EQ(employee_get(c, *b)->code, "E010");
  ASSERT_TRUE(sql_run(c, "INSERT INTO employees (code, name) VALUES ('E1233', 'z')"));
  EXPECT_EQ(employee_get(c, *employee_create(c, form("جمال")))->code, "E1234");
}

TEST_F(EmployeesTest, OnlyE001AndX5GiveE002) {
  ASSERT_TRUE(sql_run(c, "INSERT INTO employees (code, name) VALUES ('E001', 'a'), ('X5', 'b')"));
  // Two rows are present, so E002 and not E003 shows that X5 plays no part in the number.
  EXPECT_EQ(employee_get(c, *employee_create(c, form("c")))->code, "E002");
}

TEST_F(EmployeesTest, CreateStoresTrimmedTextsAndAuditsInOneStep) {
  NewEmployee e = form("  سامي علي \t", 650000);
  e.job = " محاسب ";
  e.hired = "2024-03-01";
  e.national_id = " 2990101 ";
  e.allowances = 50000;
  e.insured_wage = 400000;
  e.active = false;
  auto id = employee_create(c, e);
  ASSERT_TRUE(id) << text_of(id);
  auto got = employee_get(c, *id);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (Employee{*id, "E001", "سامي علي", "محاسب", "2024-03-01", "2990101", 650000, 50000, 400000, false}));
  // The result has two layers: the outer one says whether the query ran, the inner one whether it
  // gave a text.
  auto detail = sql_opt_text(c, "SELECT detail FROM audit_log WHERE action = 'create_employee'");
  ASSERT_TRUE(detail && *detail);
  EXPECT_EQ(**detail, std::to_string(*id) + ": سامي علي");
}

TEST_F(EmployeesTest, ValidationRefusalsWriteNothing) {
  // The blank name holds a no-break space, 2024-02-30 has the right shape but no such day, and a
  // date of one space counts as given, unlike the empty default. The case with an empty name and a
  // wage of -1 fixes the order of the checks, and kMaxMagnitude + 1 gets past the sign check to
  // reach the bound.
  struct Case {
    const char* what;
    NewEmployee e;
    const char* want;
  } cases[] = {
      {"blank name", form(" \u00a0 "), "اسم الموظف مطلوب"},
      {"bad date", [&] { auto e = form("a"); e.hired = "2024-02-30"; return e; }(),
       "التاريخ \"2024-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"blank date", [&] { auto e = form("a"); e.hired = " "; return e; }(),
       "التاريخ \" \" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"negative basic", form("a", -1), "الأجر مايبقاش سالب"},
      {"negative allowances", [&] { auto e = form("a"); e.allowances = -1; return e; }(), "الأجر مايبقاش سالب"},
      {"negative insured", [&] { auto e = form("a"); e.insured_wage = -1; return e; }(), "الأجر مايبقاش سالب"},
      {"name before wage", [&] { auto e = form("", -1); return e; }(), "اسم الموظف مطلوب"},
      {"wage beyond the ledger's bound", form("a", kMaxMagnitude + 1), "الرقم ده أكبر من المسموح بيه"},
  };
  for (const auto& cs : cases) {
    auto r = employee_create(c, cs.e);
    ASSERT_FALSE(r) << cs.what;
    EXPECT_EQ(text_of(r), cs.want) << cs.what;
  }
  EXPECT_EQ(count("SELECT count(*) FROM employees"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_log"), 0);
}

TEST_F(EmployeesTest, DuplicateNamesAreRefusedEvenWithBlanksAround) {
  ASSERT_TRUE(employee_create(c, form("منى")));
  for (const char* name : {"منى", "  منى  "}) {
    auto r = employee_create(c, form(name));
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error().kind, LedgerError::Kind::Invalid);
    EXPECT_EQ(text_of(r), "فيه موظف بنفس الاسم");
  }
  auto other = employee_create(c, form("هالة"));
  ASSERT_TRUE(other);
  auto upd = employee_update(c, *other, form(" منى"));
  EXPECT_EQ(text_of(upd), "فيه موظف بنفس الاسم");
  EXPECT_EQ(employee_get(c, *other)->name, "هالة");
  // The two rows belong to the two accepted creations; the three refusals added none.
  EXPECT_EQ(count("SELECT count(*) FROM audit_log"), 2);
}

TEST_F(EmployeesTest, UpdateReplacesAllButTheCode) {
  auto id = *employee_create(c, form("كريم"));
  NewEmployee e = form(" كريم حسن ", 700000);
  e.job = "مندوب";
  e.active = false;
  auto r = employee_update(c, id, e);
  ASSERT_TRUE(r) << text_of(r);
  EXPECT_EQ(*employee_get(c, id), (Employee{id, "E001", "كريم حسن", "مندوب", "", "", 700000, 0, 0, false}));
  auto detail = sql_opt_text(c, "SELECT detail FROM audit_log WHERE action = 'update_employee'");
  ASSERT_TRUE(detail && *detail);
  EXPECT_EQ(**detail, std::to_string(id) + ": كريم حسن");
}

TEST_F(EmployeesTest, MissingEmployeeIsNotFoundAfterValidation) {
  auto r = employee_update(c, 999, form("x"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("الموظف"));
  // An empty name on an unknown id reports the name, so the form is checked before the row is
  // looked up.
  EXPECT_EQ(text_of(employee_update(c, 999, form(""))), "اسم الموظف مطلوب");
  EXPECT_EQ(employee_get(c, 999).error(), error_not_found("الموظف"));
  EXPECT_EQ(count("SELECT count(*) FROM audit_log"), 0);
}

TEST_F(EmployeesTest, AllAreOrderedByCodeAsText) {
  // Inserted in reverse, so that the order of insertion cannot pass for the sorted one.
  ASSERT_TRUE(sql_run(c, "INSERT INTO employees (code, name) VALUES ('E1000', 'a'), ('E010', 'b'), ('E002', 'c')"));
  auto all = employees_all(c);
  ASSERT_TRUE(all);
  std::vector<std::string> codes;
  for (const auto& e : *all) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"E002", "E010", "E1000"}));
}

TEST(NewEmployeeJson, DefaultsAndRefusals) {
  auto r = json_read<NewEmployee>(Json::parse(R"({"name":" ن ","basic":100,"extra":[1]})"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->name, " ن ");  // the reader passes texts on as received
  EXPECT_EQ(r->basic, 100);
  EXPECT_EQ(r->allowances, 0);
  EXPECT_EQ(r->insured_wage, 0);
  EXPECT_TRUE(r->active);
  EXPECT_EQ(r->job, "");
  EXPECT_EQ(json_read<NewEmployee>(Json::parse(R"({"name":"x"})")).error(), "missing field `basic`");
  // A default stands in for an absent key, not for a null.
  EXPECT_EQ(json_read<NewEmployee>(Json::parse(R"({"name":"x","basic":1,"active":null})")).error(),
            "invalid type: null, expected a boolean");
}

TEST_F(EmployeesTest, FailingAuditWriteLeavesNoRowAndNoChange) {
  auto id = *employee_create(c, form("رامي"));
  // The trigger comes after the first creation, which needs its own audit row. From then on every
  // audit insert aborts, and the single row and the old name below show that neither call kept its
  // employee write.
  ASSERT_TRUE(c.exec("CREATE TRIGGER no_audit BEFORE INSERT ON audit_log BEGIN SELECT RAISE(ABORT, 'audit refused'); END"));
  EXPECT_EQ(text_of(employee_create(c, form("نادر"))), "خطأ في قاعدة البيانات: audit refused");
  EXPECT_EQ(text_of(employee_update(c, id, form("رامي سعيد"))), "خطأ في قاعدة البيانات: audit refused");
  EXPECT_EQ(count("SELECT count(*) FROM employees"), 1);
  EXPECT_EQ(employee_get(c, id)->name, "رامي");
}
