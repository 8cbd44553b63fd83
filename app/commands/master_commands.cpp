/*
 * Turns requests about accounts, parties and items into calls on the ledger, and the results into
 * JSON or an id. Each handler reads its arguments first, so a malformed request is answered before
 * the database is touched. Reads go through `read_then_reply`, which pairs a query with its JSON
 * writer; writes go through `with_db`. Saving a party uses `with_db_stored` instead, because the
 * permission it needs can depend on what is already stored.
 */
#include "app/commands/master_commands.h"

#include "app/dispatch/handler_frame.h"
#include "app/dispatch/read_reply.h"
#include "app/json/master_json.h"
#include "ledger/core/try.h"
#include "ledger/master/master_records.h"
#include "ledger/posting/posting_checks.h"
#include "ledger/reports/party_balances.h"

namespace {

// Whatever is not a customer falls under purchases, so a kind added to `PartyKind` has to be
// considered here.
Permission party_permission(PartyKind kind) {
  return kind == PartyKind::Customer ? Permission::sales : Permission::purchases;
}

}  // namespace

Result<std::vector<AccountRow>> account_rows(Conn& c) {
  auto st = TRY(c.prepare("SELECT id, code, name, type, category, is_cash, active FROM accounts ORDER BY code"));
  std::vector<AccountRow> out;
  // The column numbers follow the order of the SELECT list; change the two together. A failed step
  // or read ends the function with its error, and no partial list is returned.
  while (TRY(st.step())) {
    AccountRow a;
    a.id = TRY(st.i64(0));
    a.code = TRY(st.text(1));
    a.name = TRY(st.text(2));
    a.type = TRY(st.text(3));
    a.category = TRY(st.text(4));
    a.is_cash = TRY(st.boolean(5));
    a.active = TRY(st.boolean(6));
    out.push_back(std::move(a));
  }
  return out;
}

Reply cmd_accounts(const Call& call) {
  return read_then_reply(call, [](Db& db) { return account_rows(db.conn); }, accounts_to_json);
}

Reply cmd_account_create(const Call& call) {
  auto account = ARG(call, NewAccount, "account");
  return with_db(call, [&](Db& db) { return reply_id(account_insert(db.conn, account)); });
}

Reply cmd_parties_search(const Call& call) {
  auto kind = ARG(call, PartyKind, "kind");
  auto q = ARG(call, std::string, "q");
  return read_then_reply(call, [&](Db& db) { return party_search(db.conn, kind, q); }, parties_to_json);
}

Reply cmd_party_get(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  return read_then_reply(call, [&](Db& db) { return party_load(db.conn, id); }, party_to_json);
}

Reply cmd_party_save(const Call& call) {
  auto kind = ARG(call, PartyKind, "kind");
  auto id = ARG(call, std::optional<std::int64_t>, "id");
  auto party = ARG(call, NewParty, "party");
  // The first function finds the permission, the second does the work. With `kind` customer and
  // the id of a supplier, the permission asked for is purchases, so a user with sales alone cannot
  // reach a supplier by naming the other kind.
  return with_db_stored(
      call,
      [&](Db& db) -> std::expected<std::vector<Permission>, std::string> {
        if (!id) return std::vector<Permission>{party_permission(kind)};
        auto stored = party_kind_get(db.conn, *id);
        if (stored) return std::vector<Permission>{party_permission(*stored)};
        // No such party: the update below reports it.
        if (stored.error().kind == LedgerError::Kind::NotFound) return std::vector<Permission>{party_permission(kind)};
        // Any other failure ends the command: without the stored kind there is no telling which
        // permission to ask for.
        return std::unexpected(error_text(stored.error()));
      },
      [&](Db& db) {
        if (id) {
          // `kind` is not passed on, so an update cannot turn a customer into a supplier.
          if (auto r = party_update(db.conn, *id, party); !r) return reply_error(error_text(r.error()));
          return reply_id(Result<std::int64_t>(*id));
        }
        return reply_id(party_create(db.conn, kind, party));
      });
}

Reply cmd_party_balances(const Call& call) {
  auto kind = ARG(call, PartyKind, "kind");
  return read_then_reply(call, [&](Db& db) { return party_balances_rows(db.conn, kind); }, party_balances_to_json);
}

Reply cmd_items(const Call& call) {
  return read_then_reply(call, [](Db& db) { return item_list(db.conn); }, items_to_json);
}

Reply cmd_items_search(const Call& call) {
  auto q = ARG(call, std::string, "q");
  return read_then_reply(call, [&](Db& db) { return item_search(db.conn, q); }, items_to_json);
}

Reply cmd_item_save(const Call& call) {
  auto id = ARG(call, std::optional<std::int64_t>, "id");
  auto item = ARG(call, NewItem, "item");
  return with_db(call, [&](Db& db) {
    if (id) {
      if (auto r = item_update(db.conn, *id, item); !r) return reply_error(error_text(r.error()));
      // The update yields no id of its own, so the given one is returned and both paths answer
      // alike.
      return reply_id(Result<std::int64_t>(*id));
    }
    return reply_id(item_create(db.conn, item));
  });
}
