#pragma once
// Customers and suppliers: creation with a code numbered within the kind,
// changes of the editable data, loading by id and the name or code search.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

enum class PartyKind { Customer, Supplier };

// "customer" or "supplier".
std::string_view party_kind_text(PartyKind k);
// The stored text is a supplier exactly when it equals "supplier".
PartyKind party_kind_from_text(std::string_view text);

struct NewParty {
  std::string name;
  std::optional<std::string> phone;    // stored unchanged; none is NULL
  std::optional<std::string> address;  // stored unchanged; none is NULL
  std::int64_t credit_limit = 0;       // hundredths, not negative
};

struct PartyRow {
  std::int64_t id = 0;
  PartyKind kind = PartyKind::Customer;
  std::string code;
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::string> address;
  std::int64_t credit_limit = 0;
};

// Create and update keep the rules of names, phones and addresses
// (ledger/master/name_rules.h).
Result<std::int64_t> party_create(Conn& c, PartyKind kind, const NewParty& p);
// The row and its "update_party" audit row change together or not at all.
Status party_update(Conn& c, std::int64_t id, const NewParty& p);
Result<PartyRow> party_load(Conn& c, std::int64_t id);
// At most 30 active parties of the kind whose name contains the text or
// whose code equals it, both compared as name keys (ledger/core/name_key.h),
// by name.
Result<std::vector<PartyRow>> party_search(Conn& c, PartyKind kind, std::string_view q);

// Columns: id, kind, code, name, phone, address, credit_limit.
Result<PartyRow> party_row_map(const Stmt& row);
