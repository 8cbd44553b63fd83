/*
 * Pairs role_text for writing a user's role with json_read for reading a role argument.
 */
#include "app/json/user_json.h"

OJson user_to_json(const SessionUser& u) {
  OJson o = OJson::object();
  o["id"] = u.id;
  o["name"] = u.name;
  o["role"] = std::string(role_text(u.role));
  o["active"] = u.active;
  return o;
}

ReadResult<Role> role_arg(const Json& v) { return json_read<Role>(v); }
