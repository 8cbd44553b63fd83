#pragma once
// JSON: read with nlohmann::json (members sorted by key, a repeated key keeps
// its last value); answers are written with ordered_json in the key order the
// records give, and invalid UTF-8 is replaced instead of throwing.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

inline std::string json_dump(const OJson& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
inline std::string json_dump(const Json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The deepest nesting of arrays and objects a request may have. The
// program's own records nest a handful of levels; a deeper text is refused
// before it is read, since copying such a value takes one stack frame a level
// and a deep enough one ends the program.
inline constexpr int kJsonMaxDepth = 64;

// Whether the arrays and objects of a JSON text nest at most `max` levels
// (brackets inside strings do not count). Any text is scanned; invalid JSON
// is left for the reader to refuse.
inline bool json_depth_within(std::string_view text, int max = kJsonMaxDepth) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char ch : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') in_string = false;
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > max) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}
