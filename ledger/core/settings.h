#pragma once
// The company's settings (text rows of `settings`), their typed readers, and
// the resolution of an account key such as "acc.cash" to an account id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

inline constexpr std::int64_t kDefaultVatBp = 1400;

Result<std::optional<std::string>> settings_get(Conn& c, std::string_view key);
// Inserts the key or replaces its value; one statement, in the caller's
// transaction when there is one.
Status settings_set(Conn& c, std::string_view key, std::string_view value);

// The last locked date; a missing or empty value means no lock.
Result<std::optional<std::string>> lock_date_get(Conn& c);
// The VAT rate in basis points; a missing or unreadable value gives 1400.
Result<std::int64_t> vat_bp_get(Conn& c);

// The id of the account whose code the key holds (active or not).
Result<std::int64_t> account_by_key(Conn& c, std::string_view key);
Result<std::int64_t> account_id_by_code(Conn& c, std::string_view code);
