/*
 * Builds Reply values from command results and reads the error text back out of a failed one. A
 * failure's text is stored as a JSON string, so `error()` must parse it to return the plain words.
 * Paired overloads differ in their error type: a ledger error goes through `error_text`, a ready
 * string is used as it stands.
 */
#include "app/dispatch/reply.h"

std::string Reply::error() const {
  if (kind != Kind::Failed) return {};
  // The `false` turns parse exceptions off: malformed text gives a discarded value, which is no
  // string, so the raw `json` is returned instead.
  Json j = Json::parse(json, nullptr, false);
  return j.is_string() ? j.get<std::string>() : json;
}

Reply reply_json(const OJson& value) { return {Reply::Kind::Ok, json_dump(value)}; }
Reply reply_json_text(std::string json) { return {Reply::Kind::Ok, std::move(json)}; }
Reply reply_null() { return {Reply::Kind::Ok, "null"}; }
Reply reply_error(std::string_view text) { return {Reply::Kind::Failed, json_dump(Json(std::string(text)))}; }
Reply reply_not_handled() { return {Reply::Kind::NotHandled, {}}; }

std::string posted_doc_to_json(const PostedDoc& d) {
  return "{\"id\":" + std::to_string(d.id) + ",\"number\":" + std::to_string(d.number) + "}";
}
Reply reply_posted(const Result<PostedDoc>& r) {
  return r ? reply_json_text(posted_doc_to_json(*r)) : reply_error(error_text(r.error()));
}
Reply reply_posted(const std::expected<PostedDoc, std::string>& r) {
  return r ? reply_json_text(posted_doc_to_json(*r)) : reply_error(r.error());
}

Reply reply_id(const Result<std::int64_t>& r) {
  return r ? reply_json_text(std::to_string(*r)) : reply_error(error_text(r.error()));
}
Reply reply_id(const std::expected<std::int64_t, std::string>& r) {
  return r ? reply_json_text(std::to_string(*r)) : reply_error(r.error());
}
Reply reply_number(const Result<std::int64_t>& r) { return reply_id(r); }
Reply reply_number(const std::expected<std::int64_t, std::string>& r) { return reply_id(r); }
Reply reply_unit(const Status& r) { return r ? reply_null() : reply_error(error_text(r.error())); }
Reply reply_unit(const std::expected<void, std::string>& r) { return r ? reply_null() : reply_error(r.error()); }
