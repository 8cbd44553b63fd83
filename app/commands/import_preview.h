#pragma once
// The two steps every whole-business import shares, whatever it reads: the
// preview builds the new books in the scratch file and answers what it did,
// the apply puts them in place of the live books with the users and the
// signed-in user carried across. Only an empty company is taken over.
//
//   Reply cmd_import_x_preview(const Call& call) {
//     if (Reply r = preview_check(call, kXNotEmpty); !r.ok()) return r;
//     std::lock_guard hold(call.app.x.lock);               // the session
//     if (/* nothing uploaded */) return reply_error(kOpenXFirst);
//     return preview_build(call.app, "x", [&](Conn& c) -> Result<OJson> { ... });
//   }
//   Reply cmd_import_x_apply(const Call& call) { return import_apply(call, "x", kXNotEmpty); }
#include <functional>
#include <string_view>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/json.h"
#include "ledger/core/sqlite.h"

// Fills the new, migrated and empty scratch books and returns the report the
// preview answers.
using ScratchFill = std::function<Result<OJson>(Conn& scratch)>;

// The preview's hold on the live books: takes the database lock for the
// command's permission check and the count of their documents, parties and
// items only. Answers null when the company is empty, else `not_empty_text`.
Reply preview_check(const Call& call, std::string_view not_empty_text);

// The rest of the preview, on the caller's locked session and without the
// database lock: forgets the last preview, removes the scratch file and its
// companions, creates and migrates new books there, fills them, marks them as
// this preview's own (made by the import `source`), puts their whole content
// into the one file and closes it. Answers the fill's report. A failure leaves the file as far as it got,
// unmarked, so that no apply takes it.
Reply preview_build(App& app, std::string_view source, const ScratchFill& fill);

// The apply, under the database lock from start to end: refuses unless the
// scratch file is the one the last successful preview of this run marked,
// made by the same import `source` (kPreviewFirstText). Then, under the live
// books' write lock until the copy is done, refuses unless they are still
// empty (`not_empty_text`), writes their users into the scratch books in
// place of any these brought, and swaps them in through the restore (safety
// copy first): one copy brings the finished books. Keeps the signed-in user
// signed in (the id is the same), empties the `imp` session and removes the
// scratch files. Past the swap a failure signs everyone out.
Reply import_apply(const Call& call, std::string_view source, std::string_view not_empty_text);
