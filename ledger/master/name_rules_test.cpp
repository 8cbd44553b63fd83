/*
 * Checks the limits on names, phones and addresses, first through name_check alone and then
 * through the writers that store them. Outcomes are turned into text by refusal, so a table row
 * can hold either an expected message or the word for acceptance. The writer test runs seven
 * create and update functions against one set of books and, after the refused names, looks for
 * leftover rows and audit entries before trying a name that must pass. The last tests cover
 * contact lengths and the shortened form that name_quoted gives for display.
 */
#include "ledger/master/name_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/core/books_fixture.h"
#include "ledger/master/accounts.h"
#include "ledger/master/employees.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

namespace {

constexpr const char* kTooLong = "الاسم طويل أوي: أكتر من 200 حرف";
constexpr const char* kControls = "الاسم فيه حروف تحكم مش مسموح بيها";

// Appends the whole of s n times, so n counts characters even when one takes several bytes. A
// count of zero gives an empty string.
std::string repeated(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The name is the varying part; the basic pay is fixed at 100, so a refusal in these tests comes
// from the name.
NewEmployee staff(std::string name) {
  NewEmployee e;
  e.name = std::move(name);
  e.basic = 100;
  return e;
}

// Puts success and failure into one text, so a single comparison covers both and a mismatch prints
// the message received.
std::string refusal(const Status& s) { return s ? std::string("accepted") : error_text(s.error()); }

}  // namespace

TEST(NameRules, LengthInCodePointsThenHiddenControls) {
  struct Case {
    std::string name;
    const char* refusal;  // null when accepted
  };
  // Literals are split after a hex escape because the escape takes in each hex digit that follows:
  // "\x1FB" would be read as one number too large for a char. The name with a NUL is built with
  // its length of 3, since a plain literal would end at the NUL and leave just "A".
  const Case cases[] = {
      {repeated("a", 200), nullptr},
      {repeated("a", 201), kTooLong},
      // Characters, not bytes: 200 Arabic letters are 400 bytes.
      {repeated("ب", 200), nullptr},
      {repeated("ب", 201), kTooLong},
      {repeated("😀", 200), nullptr},
      // Too long is told first, even when a control is there too.
      {repeated("a", 200) + "\x1B", kTooLong},
      {std::string("A\0B", 3), kControls},
      {"A\x1F" "B", kControls},
      {"A\x7F" "B", kControls},
      {"A\xC2\x80" "B", kControls},       // U+0080
      {"A\xC2\x9F" "B", kControls},       // U+009F
      {"\xE2\x80\xAA" "x", kControls},    // U+202A
      {"\xE2\x80\xAE" "evil", kControls}, // U+202E
      {"x\xE2\x81\xA6", kControls},       // U+2066
      {"x\xE2\x81\xA9", kControls},       // U+2069
      {"A\tB", kControls},
      {"A\nB", kControls},
      // Neighbours of the ranges, and marks a name may need, pass.
      {"A\xC2\xA0" "B", nullptr},         // U+00A0
      {"A\xE2\x80\xA9" "B", nullptr},     // U+2029
      {"A\xE2\x80\xAF" "B", nullptr},     // U+202F
      {"A\xE2\x81\xA5" "B", nullptr},     // U+2065
      {"A\xE2\x81\xAA" "B", nullptr},     // U+206A
      {"عبد\xE2\x80\x8F" "الله", nullptr},  // U+200F
      {"مُحَمَّد", nullptr},
  };
  // A null expectation is replaced by the word refusal gives for success, so accepted and refused
  // cases share this line.
  for (const Case& c : cases) EXPECT_EQ(refusal(name_check(c.name)), c.refusal ? c.refusal : "accepted") << c.name;
}

TEST(NameRules, EveryWriteOfAMasterNameKeepsThem) {
  Books b;
  // One row of each kind exists before the writers run, for the update writers to change. The
  // counting queries below take the first item and the first employee to have id 1.
  const std::int64_t party = *party_create(b.c, PartyKind::Customer, NewParty{"قبل", std::nullopt, std::nullopt, 0});
  const std::int64_t item = *item_create(b.c, NewItem{"قبل", "قطعة", 0, 0, false});
  const std::int64_t employee = *employee_create(b.c, staff("قبل"));
  // The create functions return a Result with a value, the updates a plain Status; wrapping them
  // as Status lets one loop drive both.
  struct Writer {
    const char* what;
    std::function<Status(const std::string&)> write;
    const char* stored;  // counts what a refused write would have left
  };
  // Each query gives 0 as long as its writer has stored nothing: the create queries look past the
  // starting rows, and the update queries look for a name that is no longer the starting one.
  const Writer writers[] = {
      {"account_insert",
       [&](const std::string& n) -> Status {
         auto r = account_insert(b.c, NewAccount{"9999", n, "expense", "", false});
         if (!r) return std::unexpected(r.error());
         return {};
       },
       "SELECT count(*) FROM accounts WHERE code = '9999'"},
      {"party_create",
       [&](const std::string& n) -> Status {
         // Written as a supplier because the starting party is a customer, so the count of
         // suppliers begins at 0.
         auto r = party_create(b.c, PartyKind::Supplier, NewParty{n, std::nullopt, std::nullopt, 0});
         if (!r) return std::unexpected(r.error());
         return {};
       },
       "SELECT count(*) FROM parties WHERE kind = 'supplier'"},
      {"party_update", [&](const std::string& n) { return party_update(b.c, party, NewParty{n, std::nullopt, std::nullopt, 0}); },
       "SELECT count(*) FROM parties WHERE kind = 'customer' AND name <> 'قبل'"},
      {"item_create",
       [&](const std::string& n) -> Status {
         auto r = item_create(b.c, NewItem{n, "قطعة", 0, 0, false});
         if (!r) return std::unexpected(r.error());
         return {};
       },
       "SELECT count(*) FROM items WHERE id > 1"},
      {"item_update", [&](const std::string& n) { return item_update(b.c, item, NewItem{n, "قطعة", 0, 0, false}); },
       "SELECT count(*) FROM items WHERE id = 1 AND name <> 'قبل'"},
      {"employee_create",
       [&](const std::string& n) -> Status {
         auto r = employee_create(b.c, staff(n));
         if (!r) return std::unexpected(r.error());
         return {};
       },
       "SELECT count(*) FROM employees WHERE id > 1"},
      {"employee_update",
       [&](const std::string& n) { return employee_update(b.c, employee, staff(n)); },
       "SELECT count(*) FROM employees WHERE id = 1 AND name <> 'قبل'"},
  };
  struct Name {
    std::string name;
    const char* refusal;
  };
  // One name breaks the length rule and three break the control rule, with the control inside the
  // name, at its front, or opening a terminal sequence.
  const Name names[] = {
      {repeated("س", 201), kTooLong},
      {std::string("A\0B", 3), kControls},
      {"\xE2\x80\xAE" "evil", kControls},
      {"\x1B[31m", kControls},
  };
  // Gives each writer its own accepted name, ending in 'a' for the first and 'g' for the seventh,
  // so item_update does not ask for the name item_create has just stored. The accepted text is 204
  // characters with its blanks and 200 without them, so it passes only if trimmed before it is
  // measured.
  char last = 'a';
  for (const Writer& w : writers) {
    // Read again for each writer, because the accepted write of the one before may have added
    // audit rows.
    const std::int64_t audited = b.count("SELECT count(*) FROM audit_log");
    for (const Name& n : names) EXPECT_EQ(refusal(w.write(n.name)), n.refusal) << w.what << ": " << n.name;
    // Must run before the accepted write below, which for a create would raise this count to 1.
    EXPECT_EQ(b.count(w.stored), 0) << w.what;
    EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), audited) << w.what;
    // Blanks around a name are no part of it: 200 letters between them pass.
    EXPECT_EQ(refusal(w.write("  " + repeated("س", 199) + std::string(1, last++) + "\t\n")), "accepted") << w.what;
  }
}

TEST(NameRules, PhoneAndAddressHoldAtMost200Characters) {
  Books b;
  // Names the party after the current number of rows, so each accepted call gets a fresh name: the
  // first is number 0, and the refused calls and the next accepted one all use number 1.
  auto create = [&](std::optional<std::string> phone, std::optional<std::string> address) {
    auto r = party_create(b.c, PartyKind::Customer, NewParty{"عميل " + std::to_string(b.count("SELECT count(*) FROM parties")),
                                                             std::move(phone), std::move(address), 0});
    return r ? std::string("accepted") : error_text(r.error());
  };
  EXPECT_EQ(create(repeated("٠", 200), repeated("ش", 200)), "accepted");
  EXPECT_EQ(create(repeated("1", 201), std::nullopt), "التليفون طويل أوي: أكتر من 200 حرف");
  EXPECT_EQ(create(std::nullopt, repeated("ش", 201)), "العنوان طويل أوي: أكتر من 200 حرف");
  // An address may run over two lines.
  EXPECT_EQ(create(std::nullopt, "شارع النيل\nالدور التاني"), "accepted");
  // The smallest id belongs to the first accepted party, whose address is exactly 200 letters.
  const std::int64_t id = *sql_i64(b.c, "SELECT min(id) FROM parties");
  // Keeps the party's own name and a valid limit, so the address of 201 letters is the one thing
  // to refuse.
  auto r = party_update(b.c, id, NewParty{"عميل 0", std::nullopt, repeated("ش", 201), 0});
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "العنوان طويل أوي: أكتر من 200 حرف");
  // The old address of 200 letters is still there, so the refused update wrote nothing.
  EXPECT_EQ(party_load(b.c, id)->address, repeated("ش", 200));
}

TEST(NameRules, AQuotedNameIsShortAndShowsNoControls) {
  EXPECT_EQ(name_quoted("أحمد علي"), "أحمد علي");
  // The direction override and the escape character are dropped, not replaced, and the letters
  // between them stay.
  EXPECT_EQ(name_quoted("\xE2\x80\xAE" "evil\x1B"), "evil");
  EXPECT_EQ(name_quoted(repeated("ب", 40)), repeated("ب", 40));
  // The cut comes after 40 characters, not bytes, and the ellipsis is added on top: 41 letters
  // give 40 and the mark, while exactly 40 come back unchanged.
  EXPECT_EQ(name_quoted(repeated("ب", 41)), repeated("ب", 40) + "…");
  EXPECT_EQ(name_quoted(std::string(1000000, 'x')), std::string(40, 'x') + "…");
}
