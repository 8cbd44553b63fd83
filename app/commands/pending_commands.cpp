/*
 * Runs the shared database frame first, then answers kNotYetAvailable without touching any data.
 */
#include "app/commands/pending_commands.h"

#include "app/dispatch/handler_frame.h"

namespace {
Reply not_yet(Db&) { return reply_error(kNotYetAvailable); }
}  // namespace

Reply cmd_pending(const Call& call) { return with_db(call, not_yet); }
