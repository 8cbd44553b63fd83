/*
 * Reads and writes the key/value settings table and turns its text into usable values: a lock
 * date, a rate and account ids. A missing key is an empty optional, not an error, and each caller
 * decides what that means.
 */
#include "ledger/core/settings.h"

#include <charconv>

#include "ledger/core/try.h"

Result<std::optional<std::string>> settings_get(Conn& c, std::string_view key) {
  auto st = TRY(c.prepare("SELECT value FROM settings WHERE key = ?1"));
  st.bind_all(key);
  if (!TRY(st.step())) return std::optional<std::string>{};
  return std::optional<std::string>(TRY(st.text(0)));
}

Status settings_set(Conn& c, std::string_view key, std::string_view value) {
  return sql_run(c,
                 "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 key, value);
}

Result<std::optional<std::string>> lock_date_get(Conn& c) {
  auto v = settings_get(c, "lock_date");
  // An empty stored value counts as no lock; errors pass through unchanged.
  if (v && *v && (*v)->empty()) return std::optional<std::string>{};
  return v;
}

namespace {

// An optional sign, at least one ASCII digit and nothing else, within 64 bits.
std::optional<std::int64_t> parse_i64(std::string_view s) {
  std::size_t start = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  // Catches empty text and a lone sign, so s[0] below is valid.
  if (start == s.size()) return std::nullopt;
  for (std::size_t i = start; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
  // from_chars accepts a minus but not a plus. The digits were checked first, so "+-5" is already
  // refused.
  if (s[0] == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

Result<std::int64_t> vat_bp_get(Conn& c) {
  std::optional<std::string> v = TRY(settings_get(c, "vat_bp"));
  if (!v) return kDefaultVatBp;
  // Text that isn't a number falls back to the default, as a missing key does; a failed query is
  // still an error.
  return parse_i64(*v).value_or(kDefaultVatBp);
}

// Goes from key to code to id, with different errors for an unset key and for a code that no
// account has.
Result<std::int64_t> account_by_key(Conn& c, std::string_view key) {
  std::optional<std::string> code = TRY(settings_get(c, key));
  if (!code) return not_found("ربط الحساب");
  std::optional<std::int64_t> id = TRY(sql_opt_i64(c, "SELECT id FROM accounts WHERE code = ?1", *code));
  if (!id) return invalid("الحساب " + *code + " المربوط بـ " + std::string(key) + " مش موجود في الدليل");
  return *id;
}

Result<std::int64_t> account_id_by_code(Conn& c, std::string_view code) {
  std::optional<std::int64_t> id = TRY(sql_opt_i64(c, "SELECT id FROM accounts WHERE code = ?1", code));
  if (!id) return not_found("الحساب");
  return *id;
}
