#pragma once
// The answer of one command: a JSON value, or one error text (sent as a JSON
// string), or "not handled" for a name outside the command table.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/json.h"
#include "ledger/posting/posted_doc.h"

struct Reply {
  enum class Kind { Ok, Failed, NotHandled };
  Kind kind = Kind::NotHandled;
  // Ok: the answer as JSON text. Failed: the error text as a JSON string.
  std::string json;

  bool ok() const { return kind == Kind::Ok; }
  bool failed() const { return kind == Kind::Failed; }
  // Failed: the error text itself; otherwise empty.
  std::string error() const;
};

Reply reply_json(const OJson& value);
Reply reply_json_text(std::string json);  // already JSON text
Reply reply_null();
Reply reply_error(std::string_view text);
Reply reply_not_handled();

// {"id":12,"number":3}: the two keys in this order, no blanks.
std::string posted_doc_to_json(const PostedDoc& d);
Reply reply_posted(const Result<PostedDoc>& r);
Reply reply_posted(const std::expected<PostedDoc, std::string>& r);

// A number, or null, or the error's display text.
Reply reply_id(const Result<std::int64_t>& r);
Reply reply_id(const std::expected<std::int64_t, std::string>& r);
Reply reply_number(const Result<std::int64_t>& r);
Reply reply_number(const std::expected<std::int64_t, std::string>& r);
Reply reply_unit(const Status& r);
Reply reply_unit(const std::expected<void, std::string>& r);
