#pragma once
// The backups through commands: list, make one now, put one back in place of
// the live books, and the folder they live in.
#include <string_view>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/backup.h"
#include "ledger/core/json.h"

inline constexpr std::string_view kBadBackupName = "اسم النسخة غلط";

// [{"name", "size", "modified"}] in the list's order (newest first).
OJson backup_entries_to_json(const std::vector<BackupEntry>& list);

// Only a plain name of a copy in the backups folder, as the list shows them
// ("varlo-….db"): nothing that could reach outside the folder or name a
// device (no "/", "\", ":", "..", NUL).
bool backup_name_ok(std::string_view name);

Reply cmd_backups_list(const Call& call);
Reply cmd_backup_now(const Call& call);
// Signs everyone out on success; answers the safety copy's file name.
Reply cmd_backup_restore(const Call& call);
Reply cmd_backups_folder(const Call& call);
