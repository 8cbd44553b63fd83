#pragma once
// The file layer under every connection: the system's own, except that a
// write refused because the file may grow no further (the process's
// file-size limit, EFBIG, or the user's disk quota, EDQUOT) is reported as a
// full disk, which is what it is to the user, rather than as a failing disk
// ("disk I/O error"). SQLite itself reports only ENOSPC so.

// Makes the layer SQLite's default. Once per process; later calls do nothing.
// Conn::open calls it, so every connection of the program goes through it.
void full_disk_vfs_install();
