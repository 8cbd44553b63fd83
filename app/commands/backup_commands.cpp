/*
 * Serves the backup commands from the backups folder in `call.app.dir.path`. Work on the copies
 * runs inside `with_db`, which checks the user and lends the connection. A restore also has to
 * keep two records of the signed-in user in step, the one on the connection and the one in
 * `db.user`.
 */
#include "app/commands/backup_commands.h"

#include <filesystem>

#include "app/dispatch/handler_frame.h"
#include "ledger/core/login.h"
#include "ledger/core/session.h"

namespace fs = std::filesystem;

namespace {

// The answers carry the bare name, which is also the form that a restore accepts.
std::string file_name_of(const std::string& path) { return fs::path(path).filename().string(); }

Reply reply_text(std::string_view text) { return reply_json(OJson(std::string(text))); }

}  // namespace

OJson backup_entries_to_json(const std::vector<BackupEntry>& list) {
  OJson out = OJson::array();
  for (const auto& e : list) {
    OJson o = OJson::object();
    o["name"] = e.name;
    o["size"] = e.size;
    o["modified"] = e.modified;
    out.push_back(std::move(o));
  }
  return out;
}

bool backup_name_ok(std::string_view name) {
  // The length 4 is given because the last character is NUL; without it the set would end before
  // the NUL, and a name holding one would pass.
  if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return name.starts_with("varlo-") && name.ends_with(".db");
}

Reply cmd_backups_list(const Call& call) {
  std::vector<BackupEntry> list;
  Reply locked = with_db(call, [&](Db&) {
    list = backup_list(call.app.dir.path);
    return reply_null();
  });
  if (!locked.ok()) return locked;
  return reply_json(backup_entries_to_json(list));
}

Reply cmd_backup_now(const Call& call) {
  return with_db(call, [&](Db& db) {
    auto path = backup_make(db.conn, call.app.dir.path, "manual");
    if (!path) return reply_error(error_text(path.error()));
    return reply_text(file_name_of(*path));
  });
}

Reply cmd_backup_restore(const Call& call) {
  auto name = ARG(call, std::string, "name");
  // Checked outside `with_db`, so a bad name gets the same answer whether or not anyone is signed
  // in.
  if (!backup_name_ok(name)) return reply_error(kBadBackupName);
  return with_db(call, [&](Db& db) {
    // The automatic backup reads the file that the restore writes over.
    call.app.backup.wait();
    auto safety = backup_restore_file(db.conn, call.app.dir.path, call.app.dir.path / name);
    if (!safety) {
      // Past the copy the data underneath is another company's, and the
      // restore has already emptied the connection's session: the user kept
      // in memory goes with it.
      auto on_conn = current_user_id(db.conn);
      // A failed lookup counts as no user. When the restore failed before its copy, the connection
      // still has its user and the sign-in stays.
      if (!on_conn || !*on_conn) db.user.reset();
      return reply_error(error_text(safety.error()));
    }
    (void)user_logout(db.conn);
    // Done whatever the logout answered, so the user in memory doesn't outlast the restored data.
    db.user.reset();
    return reply_text(file_name_of(*safety));
  });
}

Reply cmd_backups_folder(const Call& call) {
  // The empty body is there for the checks alone; the path itself needs no database.
  Reply checked = with_db(call, [](Db&) { return reply_null(); });
  if (!checked.ok()) return checked;
  return reply_text(call.app.dir.path.string());
}
