#include "ledger/core/login.h"

#include "ledger/core/audit.h"
#include "ledger/core/passwords.h"
#include "ledger/core/session.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"

namespace {

constexpr std::string_view kWrongLogin = "الاسم أو كلمة السر غلط";

}  // namespace

Result<SessionUser> user_login(Conn& c, std::string_view name, std::string_view password) {
  SessionUser user;
  std::string stored;
  {
    auto st = TRY(c.prepare("SELECT id, name, role, active, pass_hash FROM users WHERE name = ?1"));
    st.bind_all(trim_view(name));
    if (!TRY(st.step())) {
      // The same work as a wrong password, so the time taken does not tell
      // which names exist.
      password_verify_dummy(password);
      return invalid(kWrongLogin);
    }
    user = TRY(user_row_map(st));
    // A hash that is not text is as unusable as a malformed one.
    if (auto h = st.text(4)) stored = std::move(*h);
  }
  if (!password_verify(stored, password)) return invalid(kWrongLogin);
  if (!user.active) return invalid("المستخدم ده موقوف");

  // The session and its audit row stand or fall together.
  Savepoint sp = TRY(Savepoint::begin(c, "user_login"));
  TRYV(session_set(c, user.id));
  TRYV(audit_log_write(c, audit_action::login, std::nullopt, user.name));
  TRYV(sp.release());
  return user;
}

Status user_logout(Conn& c) {
  Savepoint sp = TRY(Savepoint::begin(c, "user_logout"));
  TRYV(audit_log_write(c, audit_action::logout, std::nullopt, ""));
  TRYV(session_set(c, std::nullopt));
  return sp.release();
}
