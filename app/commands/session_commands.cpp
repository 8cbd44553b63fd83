#include "app/commands/session_commands.h"

#include "app/dispatch/handler_frame.h"
#include "app/json/user_json.h"
#include "ledger/core/login.h"

Reply cmd_session(const Call& call) {
  return with_db(call, [&](Db& db) {
    auto count = users_count(db.conn);
    if (!count) return reply_error(error_text(count.error()));
    OJson out = OJson::object();
    out["users_exist"] = *count > 0;
    out["user"] = db.user ? user_to_json(*db.user) : OJson(nullptr);
    // Only while the automatic backup of a large book is being made beside
    // the commands, so that the page can say so; the answer is otherwise
    // the same as ever.
    if (call.app.backup.running()) out["backup_running"] = true;
    return reply_json(out);
  });
}

Reply cmd_login(const Call& call) {
  auto name = ARG(call, std::string, "name");
  auto password = ARG(call, std::string, "password");
  return with_db(call, [&](Db& db) {
    call.app.clock.sleep(kLoginPause);
    auto user = user_login(db.conn, name, password);
    // A refusal keeps whoever was signed in.
    if (!user) return reply_error(error_text(user.error()));
    db.user = *user;
    return reply_json(user_to_json(*user));
  });
}

Reply cmd_logout(const Call& call) {
  return with_db(call, [](Db& db) {
    if (auto s = user_logout(db.conn); !s) return reply_error(error_text(s.error()));
    db.user.reset();
    return reply_null();
  });
}
