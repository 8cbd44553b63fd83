#pragma once
// The window's side of a command call: what it hands to the command
// dispatcher and what it gets back. The dispatcher itself lives in the
// application core; the window only needs a function of this shape.
#include <functional>
#include <string>

#include "ledger/core/json.h"

struct IpcRequest {
  std::string cmd;
  Json args = Json::object();  // the argument object (empty for uploads)
  std::string body;            // the raw request body (the file's bytes for uploads)
  std::string file_name;       // the "x-file-name" header, empty when absent
};

struct IpcReply {
  enum class Kind { Ok, Failed, NotHandled };
  Kind kind = Kind::NotHandled;
  std::string json;  // Ok: the answer; Failed: the error text as a JSON string
};

using IpcDispatch = std::function<IpcReply(const IpcRequest&)>;

// The commands whose body is a file's raw bytes instead of an argument object.
bool ipc_is_upload(const std::string& cmd);
