#pragma once
// The JSON form of a user and the strict reading of a role argument.
#include "ledger/core/json.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/users.h"

// {"id", "name", "role", "active"} in this order.
OJson user_to_json(const SessionUser& u);

// A role argument is one of the four texts exactly; anything else is refused
// with the reader's text naming the four (reading from the database is
// lenient instead: see role_from_text).
template <>
struct ChoiceDef<Role> {
  static constexpr std::array<std::string_view, 4> names{"admin", "accountant", "cashier", "viewer"};
};

ReadResult<Role> role_arg(const Json& v);
