#pragma once
// Complete copies of the books in one backups folder (given by the caller),
// and putting a copy back in place of the live database.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// Only the newest this many copies stay in the folder.
inline constexpr std::size_t kBackupKeep = 30;

struct BackupEntry {
  std::string name;            // file name without the folder
  std::uint64_t size = 0;      // bytes
  std::uint64_t modified = 0;  // whole seconds since 1970 (UTC); 0 before that

  bool operator==(const BackupEntry&) const = default;
};

// The entries named "varlo-*.db", newest first (then by name, descending).
// A missing or unreadable folder gives an empty list.
std::vector<BackupEntry> backup_list(const std::filesystem::path& folder);

// Writes a copy of the live database "varlo-<stamp>-<kind>.db" (with "-2",
// "-3"... on a clash), prunes the folder to the newest 30 and returns the
// copy's full path. The folder is made private (0700) and each copy 0600.
// A copy that fails (a full disk, say) leaves no file behind.
Result<std::string> backup_make(Conn& c, const std::filesystem::path& folder, std::string_view kind);

// The same, but the pruning also spares `keep` (the file being restored).
Result<std::string> backup_make_keeping(Conn& c, const std::filesystem::path& folder, std::string_view kind,
                                       const std::filesystem::path& keep);

// Checks the chosen file, takes the live books' write lock, makes a
// "before-restore" copy of them, copies the chosen file over them, signs
// everyone out, migrates them and records the restore. Returns the safety
// copy's full path. The write lock is held from before the safety copy to
// the end of the copy: what another program writes meanwhile waits, and
// lands in the restored books, never between the two copies.
Result<std::string> backup_restore_file(Conn& c, const std::filesystem::path& folder,
                                        const std::filesystem::path& chosen);

// Runs under the live books' write lock, before the safety copy: `live`
// reads the books as they stand (no other program can change them before
// the copy is done), `chosen` is the file about to be copied, inside a
// transaction of its own that commits when this returns: what it leaves
// there is what the copy brings. Its error ends the restore with nothing
// written to the books.
using RestoreComplete = std::function<Status(Conn& live, Conn& chosen)>;

// The restore of a file that the caller made and has opened for writing
// (`chosen`, at `chosen_path`), finished under the write lock by `complete`.
// The record of the restore is written into the file by the same
// transaction, so that the copy brings the finished books and nothing is
// written to them after it: a program killed at any moment leaves the books
// as they were or the whole new ones.
Result<std::string> backup_restore_opened(Conn& c, const std::filesystem::path& folder, Conn& chosen,
                                          const std::filesystem::path& chosen_path, const RestoreComplete& complete);

// Removes what safety copies of restores cut short left in the folder
// ("varlo-*-before-restore*.db.part" and their "-journal"): they are no
// backups. A restore writes its safety copy under the books' write lock, so
// what is found while the lock is held here is no running restore's; when
// the lock cannot be had, nothing is removed.
void backup_leftovers_remove(Conn& c, const std::filesystem::path& folder);

// Claims the first free name for this stamp and kind ("varlo-<stamp>-<kind>.db",
// then "-2", "-3"...) and returns its path. The claim is the empty, private
// file of that name with ".part" added (backup_part_path), where the copy is
// written before it takes the name: a copy cut short (the program killed, the
// power gone) never bears a backup's name. Creating the file leaves no window
// for a clash; a name is free when neither file exists.
Result<std::filesystem::path> backup_claim_name(const std::filesystem::path& folder, std::string_view stamp,
                                                std::string_view kind);
std::filesystem::path backup_part_path(const std::filesystem::path& backup);

// A ".part" file this much older than now is what a copy cut short left, and
// the next backup deletes it.
inline constexpr std::int64_t kBackupPartAge = 86400;
