#include "app/commands/import_preview.h"

#include <filesystem>
#include <mutex>

#include "import/scratch_books.h"
#include "app/dispatch/handler_frame.h"
#include "ledger/core/backup.h"
#include "ledger/core/schema.h"
#include "ledger/core/session.h"
#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

void mark_set(App& app, std::optional<std::string> token, std::string_view source = {}) {
  std::lock_guard<std::mutex> hold(app.scratch.lock);
  app.scratch.token = std::move(token);
  app.scratch.source = source;
}

// The token of the last preview, if the import `source` made it.
std::optional<std::string> mark_get(App& app, std::string_view source) {
  std::lock_guard<std::mutex> hold(app.scratch.lock);
  if (app.scratch.source != source) return std::nullopt;
  return app.scratch.token;
}

Reply reply_ledger_error(const LedgerError& e) { return reply_error(error_text(e)); }

}  // namespace

Reply preview_check(const Call& call, std::string_view not_empty_text) {
  return with_db(call, [&](Db& db) {
    auto count = books_content_count(db.conn);
    if (!count) return reply_ledger_error(count.error());
    if (*count > 0) return reply_error(not_empty_text);
    return reply_null();
  });
}

Reply preview_build(App& app, std::string_view source, const ScratchFill& fill) {
  // From here on the file at the path is no longer the last preview's.
  mark_set(app, std::nullopt);
  const fs::path path = preview_db_path(app.dir.path);
  scratch_files_remove(path);
  if (auto unlinked = scratch_paths_unlinked(path); !unlinked) return reply_ledger_error(unlinked.error());

  auto opened = db_init(path.string(), Links::refuse);
  if (!opened) return reply_ledger_error(opened.error());
  Conn scratch = std::move(*opened);
  // Every posting of the fill commits on its own. Until they are marked the
  // scratch books are nobody's, and a preview cut short is simply run again,
  // so they are written without waiting for the disk (four times faster on
  // a year of a busy shop); the last checkpoint below waits for it.
  if (auto fast = scratch.exec("PRAGMA synchronous = OFF"); !fast) return reply_ledger_error(fast.error());

  auto report = fill(scratch);
  if (!report) return reply_ledger_error(report.error());

  const std::string token = scratch_token_new();
  if (auto written = scratch_token_write(scratch, token); !written) return reply_ledger_error(written.error());
  // The restore reads the one file: nothing may stay behind in the log, and
  // what is marked is on the disk.
  if (auto sync = scratch.exec("PRAGMA synchronous = FULL"); !sync) return reply_ledger_error(sync.error());
  if (auto ck = scratch.exec("PRAGMA wal_checkpoint(TRUNCATE)"); !ck) return reply_ledger_error(ck.error());
  scratch.close();

  mark_set(app, token, source);
  return reply_json(*report);
}

Reply import_apply(const Call& call, std::string_view source, std::string_view not_empty_text) {
  App& app = call.app;
  return with_db(call, [&](Db& db) {
    // The automatic backup reads the file that the swap writes over.
    app.backup.wait();
    const fs::path path = preview_db_path(app.dir.path);
    const std::optional<std::string> token = mark_get(app, source);
    std::error_code ec;
    if (!token || !fs::exists(path, ec)) return reply_error(kPreviewFirstText);

    // Only the books this run's preview marked, opened once: what the mark
    // vouches for is what is copied.
    auto opened = Conn::open(path.string(), /*create=*/false, /*read_only=*/false, Links::refuse);
    if (!opened) return reply_error(kPreviewFirstText);
    Conn scratch = std::move(*opened);
    if (auto mark = scratch_token_read(scratch); !mark || *mark != token) return reply_error(kPreviewFirstText);

    // Under the live books' write lock, held through the copy: a posting of
    // another program lands before the count (and the apply is refused) or
    // waits for the copy and lands in the new books. The users go into the
    // scratch books before they are copied, so that the one copy brings the
    // finished books; a kill at any moment leaves the old books with their
    // users or the new books with the same users.
    auto finish = [&](Conn& live, Conn& books) -> Status {
      // What was entered since the preview would be replaced without a trace.
      if (TRY(books_content_count(live)) > 0) return invalid(not_empty_text);
      return users_carry_into(books, TRY(users_read(live)));
    };
    auto swapped = backup_restore_opened(db.conn, app.dir.path, scratch, path, finish);
    scratch.close();
    if (!swapped) {
      // Past the copy the books underneath are the new ones and the restore
      // has already signed everyone out on the connection.
      auto on_conn = current_user_id(db.conn);
      if (!on_conn || !*on_conn) db.user.reset();
      return reply_ledger_error(swapped.error());
    }

    // The signed-in user stays signed in: only the connection's own session
    // is written now, never the books.
    auto signed_in = db.user ? user_named(db.conn, db.user->name) : Result<std::optional<SessionUser>>{};
    if (!signed_in) {
      db.user.reset();
      return reply_ledger_error(signed_in.error());
    }
    db.user = *signed_in;
    if (auto set = session_set(db.conn, db.user ? std::optional(db.user->id) : std::nullopt); !set) {
      db.user.reset();
      (void)session_set(db.conn, std::nullopt);
      return reply_ledger_error(set.error());
    }

    {
      std::lock_guard<std::mutex> hold(app.imp.lock);
      app.imp.value = {};
    }
    mark_set(app, std::nullopt);
    scratch_files_remove(path);
    return reply_null();
  });
}
