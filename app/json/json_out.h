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
  JsonOut() = default;
  // A writer that only counts the bytes it would write (size()), so that an
  // answer too large to build twice can be measured and then written into a
  // buffer of exactly its size.
  static JsonOut measuring() {
    JsonOut o;
    o.measuring_ = true;
    return o;
  }
  void reserve(std::size_t bytes) { buf_.reserve(bytes); }
  std::size_t size() const { return measuring_ ? measured_ : buf_.size(); }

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
  void string(std::string_view v);  // a JSON string, escaped
  void put(char c) {
    if (measuring_) ++measured_;
    else buf_ += c;
  }
  void put(std::string_view s) {
    if (measuring_) measured_ += s.size();
    else buf_ += s;
  }
  std::string buf_;
  bool measuring_ = false;
  std::size_t measured_ = 0;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};
