#include "app/dispatch/permission.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <map>
#include <set>
#include <sstream>

#include "app/dispatch/dispatch.h"
#include "app/dispatch/testing_app.h"
#include "app/dispatch/testing_args.h"
#include "import/cell.h"
#include "ledger/core/records.h"
#include "ledger/core/session.h"

namespace {

// Who may do what, written apart from the command table: the rule of each
// command. "none": no check; "signed": any signed-in user; "by argument":
// the code follows from the document or the stored row, in the cases of
// by_argument() below; otherwise the codes, any one of which suffices. The
// commands that touch no database ask for a signed-in user while users exist.
const std::map<std::string, std::string> kRules{
    {"session", "none"},
    {"login", "none"},
    {"logout", "none"},
    {"users_list", "admin"},
    {"user_create", "admin"},
    {"user_update", "admin"},
    {"user_password", "admin"},
    {"info", "signed"},
    {"set_company", "admin"},
    {"lock_period", "admin"},
    {"accounts", "signed"},
    {"account_create", "journals"},
    {"parties_search", "signed"},
    {"party_get", "signed"},
    {"party_save", "by argument"},
    {"party_balances", "sales purchases receipts treasury reports"},
    {"party_statement", "reports"},
    {"items", "signed"},
    {"items_search", "signed"},
    {"item_save", "inventory"},
    {"docs_list", "signed"},
    {"doc_get", "signed"},
    {"trade_post", "by argument"},
    {"voucher_post", "by argument"},
    {"adjustment_post", "inventory"},
    {"journal_post", "journals"},
    {"opening_post", "journals"},
    {"doc_void", "voiding"},
    {"open_invoices", "signed"},
    {"open_payments", "signed"},
    {"returnable_lines", "signed"},
    {"allocate", "by argument"},
    {"backups_list", "admin"},
    {"backup_now", "admin"},
    {"backup_restore", "admin"},
    {"backups_folder", "signed"},
    {"open_whatsapp", "signed"},
    {"trial_balance", "reports"},
    {"vat_summary", "reports"},
    {"integrity_checks", "reports"},
    {"income_statement", "reports"},
    {"dashboard", "reports"},
    {"balance_sheet", "reports"},
    {"cash_flow", "reports"},
    {"equity_changes", "reports"},
    {"fin_notes", "reports"},
    {"vat_return", "reports"},
    {"monthly_summary", "reports"},
    {"account_ledger", "reports"},
    {"stock_report", "reports inventory"},
    {"assets_register", "journals reports"},
    {"assets_schedule", "journals reports"},
    {"asset_save", "journals"},
    {"depreciation_post", "journals"},
    {"asset_dispose", "journals"},
    {"set_dep_same_month", "admin"},
    {"employees_list", "journals treasury reports"},
    {"employee_save", "journals"},
    {"employee_statement", "journals treasury reports"},
    {"employee_tx", "treasury"},
    {"payroll_draft", "journals"},
    {"payroll_compute", "journals"},
    {"payroll_post", "journals"},
    {"payslips", "journals reports"},
    {"payroll_settings", "signed"},
    {"set_payroll_settings", "admin"},
    {"export_xlsx", "signed"},
    {"import_open", "admin"},
    {"import_list_preview", "admin"},
    {"import_list_apply", "admin"},
    {"import_erp_preview", "admin"},
    {"import_erp_apply", "admin"},
    {"import_close", "signed"},
    {"import_access_open", "admin"},
    {"import_access_preview", "admin"},
    {"import_access_apply", "admin"},
    {"import_access_close", "signed"},
};

struct Case {
  std::string label;
  std::string cmd;
  std::string rule;
  Json args;
};

Json trade_doc(const char* kind) {
  return {{"kind", kind}, {"date", "2024-01-01"}, {"payment", "cash"}, {"lines", Json::array()}};
}
Json voucher(const std::string& vtype) { return {{"vtype", vtype}, {"date", "2024-01-01"}, {"amount", 100}}; }

// The rows whose stored kind decides a check: made while no user exists.
struct Stored {
  std::int64_t customer = 0, supplier = 0, receipt = 0, payment = 0;
};

Stored stored_rows(TestApp& t) {
  Stored s;
  auto party = [&](const char* kind, const char* name) {
    return t.ok("party_save", {{"kind", kind}, {"id", nullptr}, {"party", {{"name", name}}}}).get<std::int64_t>();
  };
  s.customer = party("customer", "عميل");
  s.supplier = party("supplier", "مورد");
  auto paid = [&](const char* vtype, std::int64_t party_id) {
    Json v = voucher(vtype);
    v["party_id"] = party_id;
    return t.ok("voucher_post", {{"voucher", v}})["id"].get<std::int64_t>();
  };
  s.receipt = paid("customer_receipt", s.customer);
  s.payment = paid("supplier_payment", s.supplier);
  return s;
}

// The cases of the commands whose code follows from an argument or a stored
// row; arguments that the rules refuse after the check.
std::vector<Case> by_argument(const std::string& cmd, const Stored& s) {
  std::vector<Case> out;
  if (cmd == "trade_post") {
    const std::pair<const char*, const char*> kinds[] = {
        {"sale", "sales"}, {"sale_return", "sales"}, {"purchase", "purchases"}, {"purchase_return", "purchases"}};
    for (auto [kind, code] : kinds) out.push_back({cmd + " " + kind, cmd, code, {{"doc", trade_doc(kind)}}});
  } else if (cmd == "voucher_post") {
    for (std::string_view vtype : ChoiceDef<VoucherType>::names) {
      const std::string code = vtype == "customer_receipt" ? "receipts" : "treasury";
      out.push_back({cmd + " " + std::string(vtype), cmd, code, {{"voucher", voucher(std::string(vtype))}}});
    }
  } else if (cmd == "party_save") {
    auto save = [&](const char* label, const char* kind, Json id, const char* code) {
      out.push_back({cmd + " " + label, cmd, code, {{"kind", kind}, {"id", id}, {"party", {{"name", " "}}}}});
    };
    save("new customer", "customer", nullptr, "sales");
    save("new supplier", "supplier", nullptr, "purchases");
    save("stored customer sent as a supplier", "supplier", s.customer, "sales");
    save("stored supplier sent as a customer", "customer", s.supplier, "purchases");
    save("missing party", "supplier", 999, "purchases");
  } else if (cmd == "allocate") {
    auto allocate = [&](const char* label, std::int64_t payment, const char* code) {
      out.push_back({cmd + " " + label, cmd, code, {{"paymentId", payment}, {"invoiceId", 999}, {"amount", 0}}});
    };
    allocate("of a customer receipt", s.receipt, "receipts");
    allocate("of a supplier payment", s.payment, "treasury");
    allocate("of a missing voucher", 999, "receipts treasury");
  }
  return out;
}

// Every command of the command table, in its order, with logout last: it
// ends the sign-in of the scenario. A command without a rule above fails.
std::vector<Case> all_cases(const Stored& s) {
  std::vector<Case> cases;
  for (const CommandDef& d : command_table()) {
    const std::string cmd(d.name);
    auto rule = kRules.find(cmd);
    if (rule == kRules.end()) {
      ADD_FAILURE() << cmd << " has no rule in the table of who may do what";
      continue;
    }
    if (cmd == "logout") continue;
    if (rule->second != "by argument") {
      cases.push_back({cmd, cmd, rule->second, command_args(cmd)});
      continue;
    }
    auto variants = by_argument(cmd, s);
    if (variants.empty()) ADD_FAILURE() << cmd << " takes its code from an argument, but has no cases";
    cases.insert(cases.end(), variants.begin(), variants.end());
  }
  cases.push_back({"logout", "logout", "none", Json::object()});
  return cases;
}

// Independent of the code under test: who holds which code.
bool grants(const std::string& role, const std::string& code) {
  if (role == "admin") return true;
  if (role == "accountant") return code != "admin";
  if (role == "cashier") return code == "sales" || code == "receipts";
  return code == "reports";
}

enum class Outcome { Allowed, SignIn, Refused };
const char* outcome_name(Outcome o) {
  return o == Outcome::Allowed ? "allowed" : o == Outcome::SignIn ? "sign in first" : "not allowed";
}

Outcome classify(const Reply& r) {
  if (r.failed() && r.error() == kSignInFirst) return Outcome::SignIn;
  if (r.failed() && r.error() == kNotAllowed) return Outcome::Refused;
  return Outcome::Allowed;
}

// nullopt role: nobody signed in.
Outcome expected(const std::optional<std::string>& role, bool users_exist, const std::string& rule) {
  if (!users_exist || rule == "none") return Outcome::Allowed;
  if (!role) return Outcome::SignIn;
  if (rule == "signed") return Outcome::Allowed;
  std::istringstream codes(rule);
  for (std::string code; codes >> code;)
    if (grants(*role, code)) return Outcome::Allowed;
  return Outcome::Refused;
}

void run_matrix(TestApp& t, const Stored& s, const std::optional<std::string>& role, bool users_exist) {
  const std::string who = role ? *role : users_exist ? "signed out" : "no users";
  // The list commands look for their file before the permission; import_close
  // of the run before has emptied the session.
  t.app->imp.value.source = Grid{{text_cell("no name column")}};
  for (const Case& c : all_cases(s)) {
    Reply r = t.call(c.cmd, c.args);
    ASSERT_NE(r.kind, Reply::Kind::NotHandled) << c.cmd;
    EXPECT_EQ(outcome_name(classify(r)), std::string(outcome_name(expected(role, users_exist, c.rule))))
        << who << " / " << c.label << " answered " << r.json;
  }
}

TEST(PermissionCheck, EveryCommandForEveryRoleSignedInOrNot) {
  TestApp t;
  desktop_isolate(t.dir);
  const Stored s = stored_rows(t);
  run_matrix(t, s, std::nullopt, /*users_exist=*/false);

  t.make_admin("boss");
  for (const char* role : {"accountant", "cashier", "viewer"}) t.make_user(std::string("u_") + role, role);
  t.ok("logout");
  run_matrix(t, s, std::nullopt, true);
  for (const char* role : {"admin", "accountant", "cashier", "viewer"}) {
    t.login(std::string(role) == "admin" ? "boss" : std::string("u_") + role);
    run_matrix(t, s, role, true);  // ends with logout
  }
}

TEST(PermissionCheck, TheTableHoldsEveryCommandOnce) {
  std::set<std::string> names;
  for (const CommandDef& d : command_table()) {
    EXPECT_TRUE(names.insert(std::string(d.name)).second) << d.name;
    EXPECT_GE(d.name.size(), 4u);
    EXPECT_LE(d.name.size(), 21u);
  }
  EXPECT_EQ(names.size(), 77u);
  std::set<std::string> ruled;
  for (const auto& [cmd, rule] : kRules) ruled.insert(cmd);
  EXPECT_EQ(names, ruled);
}

// Another program on the book (the window and a script, say) suspends or
// deletes the signed-in user: the next command of every kind that asks for
// a user is refused, and the user is signed out.
TEST(PermissionCheck, ASuspendedOrDeletedUsersNextCommandIsRefused) {
  TestApp t;
  desktop_isolate(t.dir);
  const Stored s = stored_rows(t);
  t.make_admin("boss");
  const std::int64_t clerk = t.make_user("clerk", "accountant");
  t.ok("logout");
  auto other = Conn::open(t.dir.file("accounting.db"));
  ASSERT_TRUE(other);
  const std::pair<const char*, const char*> changes[] = {
      {"suspended", "UPDATE users SET active = 0 WHERE id = ?1"},
      {"deleted", "DELETE FROM users WHERE id = ?1"},
  };
  for (const Case& c : all_cases(s)) {
    for (const auto& [what, sql] : changes) {
      ASSERT_TRUE(sql_run(*other, "INSERT OR REPLACE INTO users (id, name, pass_hash, role, active) "
                                  "SELECT ?1, 'clerk', pass_hash, 'accountant', 1 FROM users WHERE id = 1",
                          clerk));
      // Signed in as a sign-in leaves it, without hashing a password each time.
      ASSERT_TRUE(session_set(t.conn(), clerk));
      t.app->state.db.user = SessionUser{clerk, "clerk", Role::accountant, true};
      ASSERT_TRUE(sql_run(*other, sql, clerk));
      t.app->imp.value.source = Grid{{text_cell("no name column")}};  // the list commands' file
      Reply r = t.call(c.cmd, c.args);
      const Outcome want = c.rule == "none" ? Outcome::Allowed : Outcome::SignIn;
      EXPECT_EQ(outcome_name(classify(r)), std::string(outcome_name(want))) << what << " / " << c.label << ": " << r.json;
      if (c.rule != "none") {
        EXPECT_FALSE(t.app->state.db.user.has_value()) << what << " / " << c.label;
        EXPECT_EQ(*current_user_id(t.conn()), std::nullopt) << what << " / " << c.label;
      }
    }
  }
}

TEST(PermissionCheck, NamesAreMatchedExactly) {
  TestApp t;
  for (const char* name : {"Session", "session ", "sessio", "", "no_such_command"})
    EXPECT_EQ(t.call(name).kind, Reply::Kind::NotHandled) << name;
}

TEST(PermissionCheck, ArgumentsAreReadBeforeThePermission) {
  TestApp t;
  t.make_admin("boss");
  t.make_user("view", "viewer");
  t.ok("logout");
  // Nobody is signed in, yet the argument error comes first.
  EXPECT_EQ(t.err("user_create", {{"name", "x"}, {"password", "secret1"}, {"role", "owner"}}),
            "invalid args `role` for command `user_create`: unknown variant `owner`, expected one of `admin`, "
            "`accountant`, `cashier`, `viewer`");
  EXPECT_EQ(t.err("user_create", {{"name", "x"}, {"password", "secret1"}}),
            "invalid args `role` for command `user_create`: command user_create missing required key role");
  t.login("view");
  EXPECT_EQ(t.err("trade_post", {{"doc", {{"kind", "sale"}}}}),
            "invalid args `doc` for command `trade_post`: missing field `date`");
  EXPECT_EQ(t.err("lock_period", {{"until", 5}}),
            "invalid args `until` for command `lock_period`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(t.err("lock_period", {{"until", "2000-01-01"}}), kNotAllowed);
}

TEST(PermissionCheck, TheAccessPreviewAnswersAfterItsCheck) {
  TestApp t;
  EXPECT_EQ(t.err("import_access_preview"), "افتح ملف Access الأول");
  t.make_admin("boss");
  t.make_user("cash", "cashier");
  t.login("cash");
  EXPECT_EQ(t.err("import_access_preview"), kNotAllowed);
}

// A user's stored row counts at every check, not the copy taken at sign-in.
TEST(PermissionCheck, SuspendedOrDemotedUsersLoseTheirRightsAtOnce) {
  TestApp t;
  t.make_admin("boss");
  const auto second = t.make_user("second", "admin");

  // boss demotes itself: still signed in, but no longer an administrator.
  t.ok("user_update", {{"id", 1}, {"role", "accountant"}, {"active", true}});
  EXPECT_EQ(t.err("users_list"), kNotAllowed);
  EXPECT_TRUE(t.ok("info").is_object());
  EXPECT_EQ(t.ok("session")["user"]["role"], "accountant");

  // second restores boss, then suspends itself: signed out at the next check,
  // in memory and on the connection alike.
  t.login("second");
  t.ok("user_update", {{"id", 1}, {"role", "admin"}, {"active", true}});
  t.ok("user_update", {{"id", second}, {"role", "admin"}, {"active", false}});
  EXPECT_EQ(t.ok("session")["user"]["name"], "second");
  EXPECT_EQ(t.err("info"), kSignInFirst);
  EXPECT_TRUE(t.ok("session")["user"].is_null());
  auto on_conn = current_user_id(t.conn());
  ASSERT_TRUE(on_conn.has_value());
  EXPECT_FALSE(on_conn->has_value());
}

}  // namespace
