// The party and item searches find a name however it is spelt: every
// spelling of a group finds the same rows, in the order of their names.
#include <gtest/gtest.h>

#include <functional>

#include "ledger/core/books_fixture.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

namespace {

using Names = std::vector<std::string>;

// Works for any row type with a name member, so parties and items share it. The order of the rows
// is kept, because the tests compare order too.
template <class Row>
Names names_of(const Result<std::vector<Row>>& rows) {
  // A failed search becomes a one-element list holding the error, so the comparison fails and
  // prints the reason.
  if (!rows) return {"error: " + error_text(rows.error())};
  Names out;
  for (const Row& r : *rows) out.push_back(r.name);
  return out;
}

// One group of spellings: each text in typed must give exactly the names in found, in that order.
struct Spellings {
  const char* what;
  std::vector<const char*> typed;
  Names found;
};

}  // namespace

TEST(NameSearch, EverySpellingFindsTheSameRows) {
  Books b;
  // The order of creation matters: the first customer gets the code C0001 that the table searches
  // for.
  for (const char* n : {"أحمد علي", "إبراهيم حسن", "آمال فهمي", "مصطفى كامل", "مصطفي سالم", "ahmed Ali", "حسين رزق"})
    ASSERT_TRUE(party_create(b.c, PartyKind::Customer, NewParty{n, std::nullopt, std::nullopt, 0}));
  // Shares its first word with a customer, so a search that ignored the kind would return both.
  ASSERT_TRUE(party_create(b.c, PartyKind::Supplier, NewParty{"أحمد للتوريدات", std::nullopt, std::nullopt, 0}));
  // The second item here is the one expected under code P0002.
  for (const char* n : {"إبريق شاي", "كوباية زجاج", "كوبايه بلاستيك", "علبة ٥٠٠ جم", "كيس 500 جم", "Cup BIG"})
    ASSERT_TRUE(item_create(b.c, NewItem{n, "قطعة", 0, 0, false}));

  // Both searches are held in the same function type, since two lambdas have different types and
  // could not share a column of the table.
  const std::function<Names(const char*)> customers = [&](const char* q) {
    return names_of(party_search(b.c, PartyKind::Customer, q));
  };
  const std::function<Names(const char*)> items = [&](const char* q) { return names_of(item_search(b.c, q)); };
  // Digits are tried as Latin, Arabic and Persian forms. Stored names vary as well: one item has
  // Arabic digits and another Latin ones, and each spelling must find both.
  const std::pair<std::function<Names(const char*)>, Spellings> table[] = {
      {customers, {"أ/ا/إ/آ", {"أحمد", "احمد", "إحمد", "آحمد"}, {"أحمد علي"}}},
      {customers, {"إ/ا", {"إبراهيم", "ابراهيم", "أبراهيم"}, {"إبراهيم حسن"}}},
      {customers, {"آ/ا", {"آمال", "امال"}, {"آمال فهمي"}}},
      {customers, {"ى/ي", {"مصطفى", "مصطفي"}, {"مصطفى كامل", "مصطفي سالم"}}},
      {customers, {"Latin case", {"AHMED", "ahmed", "Ahmed", "aHmEd"}, {"ahmed Ali"}}},
      {customers, {"code", {"C0001", "c0001", "C٠٠٠١", " c۰۰۰۱\t"}, {"أحمد علي"}}},
      {items, {"إ/ا", {"إبريق", "ابريق"}, {"إبريق شاي"}}},
      {items, {"ة/ه", {"كوباية", "كوبايه"}, {"كوباية زجاج", "كوبايه بلاستيك"}}},
      {items, {"digits", {"500", "٥٠٠", "۵۰۰"}, {"علبة ٥٠٠ جم", "كيس 500 جم"}}},
      {items, {"Latin case", {"cup big", "CUP BIG", "Cup Big"}, {"Cup BIG"}}},
      {items, {"code", {"P0002", "p0002", "P٠٠٠٢"}, {"كوباية زجاج"}}},
  };
  for (const auto& [search, s] : table)
    for (const char* q : s.typed) EXPECT_EQ(search(q), s.found) << s.what << ": " << q;
  // A different letter is still a different name, and a kind keeps its own.
  EXPECT_EQ(customers("حسن"), Names{"إبراهيم حسن"});
  // Typed without the hamza that the stored name has, and the customer with the same first word
  // stays out.
  EXPECT_EQ(names_of(party_search(b.c, PartyKind::Supplier, "احمد")), Names{"أحمد للتوريدات"});
}
