#include "app/json/json_out.h"

#include "ledger/core/json.h"
#include "ledger/core/text.h"

namespace {

// A text the JSON writer would copy as it stands: valid UTF-8 without a
// quote, a backslash or a control character. Written by hand, it spares a
// JSON value and its dump for each of millions of cells.
bool plain(std::string_view v) {
  for (char ch : v) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == '"' || b == '\\') return false;
  }
  return utf8_valid(v);
}

}  // namespace

void JsonOut::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!empty_.empty()) {
    if (!empty_.back()) put(',');
    empty_.back() = false;
  }
}

JsonOut& JsonOut::begin_object() {
  before_value();
  put('{');
  empty_.push_back(true);
  return *this;
}

JsonOut& JsonOut::end_object() {
  put('}');
  empty_.pop_back();
  return *this;
}

JsonOut& JsonOut::begin_array() {
  before_value();
  put('[');
  empty_.push_back(true);
  return *this;
}

JsonOut& JsonOut::end_array() {
  put(']');
  empty_.pop_back();
  return *this;
}

JsonOut& JsonOut::key(std::string_view k) {
  if (!empty_.empty()) {
    if (!empty_.back()) put(',');
    empty_.back() = false;
  }
  string(k);
  put(':');
  after_key_ = true;
  return *this;
}

JsonOut& JsonOut::value(std::int64_t v) {
  before_value();
  put(std::to_string(v));
  return *this;
}

JsonOut& JsonOut::value(bool v) {
  before_value();
  put(v ? "true" : "false");
  return *this;
}

JsonOut& JsonOut::value(std::string_view v) {
  before_value();
  string(v);
  return *this;
}

void JsonOut::string(std::string_view v) {
  if (plain(v)) {
    put('"');
    put(v);
    put('"');
    return;
  }
  // The same escaping, and the same replacement of invalid UTF-8, as every
  // other answer of the program.
  put(json_dump(Json(std::string(v))));
}

JsonOut& JsonOut::null() {
  before_value();
  put("null");
  return *this;
}
