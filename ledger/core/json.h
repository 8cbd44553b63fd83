#pragma once
// JSON: read with nlohmann::json (members sorted by key, a repeated key keeps
// its last value); answers are written with ordered_json in the key order the
// records give, and invalid UTF-8 is replaced instead of throwing.
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

inline std::string json_dump(const OJson& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
inline std::string json_dump(const Json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
