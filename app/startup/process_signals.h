#pragma once
// What the program asks of its process before it opens the books.
//
// A write past the process's file-size limit (ulimit -f) would end the
// program by SIGXFSZ at once, the window vanishing with whatever the user
// was typing. Ignored, the write fails instead (EFBIG), the database
// reports a full disk, and the command that met it answers that error.
void process_signals_setup();
