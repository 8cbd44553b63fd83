#pragma once
// The one entry of every command: the window and varlo-ipc hand a Request to
// dispatch() and send back its Reply.
//
//   Request{cmd, args, body, file_name, upload}
//     cmd        the command's name, compared exactly with the command table
//     args       one JSON object, its keys the argument names
//     body       the raw request body: the file's bytes for the two upload
//                commands (import_open, import_access_open), else empty
//     file_name  the "x-file-name" header of an upload, else empty
//     upload     the body holds a file's bytes (possibly none), rather than
//                the request being an argument object
//
//   Reply dispatch(App&, const Request&)
//     Ok         json = the answer as JSON text
//     Failed     json = the error text as one JSON string (Reply::error()
//                gives the text itself)
//     NotHandled the name is not in the table; the caller answers with an
//                error of its own
//
// Commands run one at a time: each handler holds the database lock from
// before its permission check until its answer is ready. dispatch() never
// throws; a handler that fails unexpectedly answers an error text, its
// transaction rolled back, and the lock stays usable.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch/app.h"
#include "app/dispatch/permission.h"
#include "app/dispatch/reply.h"
#include "ledger/core/json.h"

struct Request {
  std::string cmd;
  Json args = Json::object();
  std::string body;
  std::string file_name;
  bool upload = false;
};

Reply dispatch(App& app, const Request& req);

// The permission a command checks.
struct Access {
  enum class Kind {
    None,        // no check at all
    Codes,       // any one of `codes`; an empty list asks only for a signed-in user
    ByArgument,  // the code follows from an argument; `codes` lists those it can be
  };
  Kind kind = Kind::None;
  std::vector<Permission> codes;
};

struct CommandDef;

// What a handler receives: the shared states, the request, and its own row of
// the command table.
struct Call {
  App& app;
  const Request& req;
  const CommandDef& def;
};

using Handler = Reply (*)(const Call&);

struct CommandDef {
  std::string_view name;
  Access access;
  Handler handler;
};

// All commands, in the order of the command table.
std::span<const CommandDef> command_table();
const CommandDef* command_find(std::string_view name);
