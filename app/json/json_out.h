#pragma once
// Compact JSON written in one pass into one buffer, keys in the order the
// caller writes them. Commas are placed by the writer: each open object or
// array remembers whether it has had an entry yet.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonOut {
 public:
  JsonOut& begin_object();
  JsonOut& end_object();
  JsonOut& begin_array();
  JsonOut& end_array();
  // The key of the next entry of the open object, with its comma and colon.
  JsonOut& key(std::string_view k);
  JsonOut& value(std::int64_t v);
  JsonOut& value(int v) { return value(static_cast<std::int64_t>(v)); }
  JsonOut& value(bool v);
  JsonOut& value(std::string_view v);
  JsonOut& value(const std::string& v) { return value(std::string_view(v)); }
  JsonOut& value(const char* v) { return value(std::string_view(v)); }
  JsonOut& null();

  const std::string& text() const { return buf_; }
  std::string take() { return std::move(buf_); }

 private:
  // A value inside an array is preceded by a comma unless it is the first;
  // after key() the value follows at once.
  void before_value();
  std::string buf_;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};
