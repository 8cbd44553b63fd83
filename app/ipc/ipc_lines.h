#pragma once
// The line protocol of varlo-ipc: one JSON request per input line, one reply
// line per request.
//
//   {"cmd": NAME, "args": {...}}                      a command ("args" may be left out)
//   {"cmd": NAME, "file": PATH, "name": "file.xlsx"}  an upload: the file's bytes are the
//                                                     body, "name" the x-file-name header
//   → {"ok": ANSWER}  or  {"err": TEXT}
//
// Blank lines are passed over. Neither a request nor its arguments are ever
// echoed, since passwords pass through.
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/dispatch/app.h"

std::string ipc_line(App& app, std::string_view line);

// Serves every line of `in`; returns the exit status (0 at the end of input).
int ipc_run(App& app, std::istream& in, std::ostream& out);
