#pragma once
// The frame every command handler follows: read the arguments (nothing is
// locked yet), take the database lock, pass the permission check, work on
// the connection, release the lock, answer.
//
//   Reply my_cmd(const Call& call) {
//     auto id = ARG(call, std::int64_t, "id");
//     return with_db(call, [&](Db& db) { return reply_unit(thing_do(db.conn, id)); });
//   }
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/record_reader.h"

inline constexpr std::string_view kNotYetAvailable = "الأمر ده لسه مش متاح";

// Takes the lock, checks `codes` (no check when `checked` is false), runs
// `work`. An exception inside rolls back the open transaction and becomes an
// error text.
Reply db_frame(DbState& state, bool checked, std::span<const Permission> codes,
               const std::function<Reply(Db&)>& work);
inline Reply db_frame(App& app, bool checked, std::span<const Permission> codes,
                      const std::function<Reply(Db&)>& work) {
  return db_frame(app.state, checked, codes, work);
}

// With the command's own row of the table.
inline Reply with_db(const Call& call, const std::function<Reply(Db&)>& work) {
  return db_frame(call.app, call.def.access.kind != Access::Kind::None, call.def.access.codes, work);
}
// With the codes that follow from an argument.
inline Reply with_db(const Call& call, std::span<const Permission> codes, const std::function<Reply(Db&)>& work) {
  return db_frame(call.app, true, codes, work);
}

// With codes that follow from what is stored: `codes_of` runs after the lock
// is taken and before the check (the kind of the party that party_save
// updates, say). Its error ends the command.
using CodesOf = std::function<std::expected<std::vector<Permission>, std::string>(Db&)>;
Reply with_db_stored(const Call& call, const CodesOf& codes_of, const std::function<Reply(Db&)>& work);

// The value of argument `key`, or the handler returns the argument error.
#define ARG(call, T, key)                                                        \
  ({                                                                             \
    auto arg_result_ = arg_read<T>((call).req.args, (call).req.cmd, (key));       \
    if (!arg_result_) return reply_error(arg_result_.error());                   \
    std::move(*arg_result_);                                                     \
  })
