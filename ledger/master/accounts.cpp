/*
 * Maps account types to their texts and creates accounts. account_insert checks the trimmed code
 * and name, then the type and the cash rule, and leaves duplicates to the table's unique
 * constraints, whose failure becomes one message.
 */
#include "ledger/master/accounts.h"

#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/core/unique_error.h"
#include "ledger/master/name_rules.h"

namespace {
// Must stay in the order of AccountType, because both conversions cast between the enum value and
// the index here.
constexpr std::string_view kTypeTexts[] = {"asset", "liability", "equity", "revenue", "expense"};
}

std::string_view account_type_text(AccountType t) { return kTypeTexts[static_cast<int>(t)]; }

std::optional<AccountType> account_type_from_text(std::string_view text) {
  for (int i = 0; i < 5; ++i)
    if (kTypeTexts[i] == text) return static_cast<AccountType>(i);
  return std::nullopt;
}

Result<std::int64_t> account_insert(Conn& c, const NewAccount& a) {
  std::string code = trim(a.code), name = trim(a.name);
  if (code.empty() || name.empty()) return invalid("كود الحساب واسمه مطلوبين");
  TRYV(name_check(name));
  auto type = account_type_from_text(a.type);
  if (!type) return invalid("نوع الحساب غير صحيح");
  if (a.is_cash && *type != AccountType::Asset) return invalid("حساب النقدية لازم يكون من الأصول");
  // The type is stored as given, since the exact match above has already ruled out stray spaces
  // and capitals.
  auto r = sql_run(c, "INSERT INTO accounts (code, name, type, category, is_cash) VALUES (?1, ?2, ?3, ?4, ?5)", code,
                   name, a.type, trim(a.category), a.is_cash);
  if (!r) return fail(unique_error(r.error(), "كود الحساب أو اسمه متكرر"));
  return c.last_insert_id();
}
