#pragma once
// A request's body as the window reads it: never past the upload limit. A
// body whose announced length is above the limit is not read at all; one
// without an announced length is read until one byte past the limit has
// come, and no further. Either is refused whole (the command never sees a
// body cut to the limit).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct RequestBody {
  std::string bytes;       // empty when too large
  bool too_large = false;  // above kMaxUploadBytes
};

// `read` fills up to `room` bytes at `into` and answers how many it gave:
// 0 at the end of the body, below 0 on a failure (which ends the body there).
using BodyRead = std::function<std::int64_t(char* into, std::size_t room)>;

RequestBody request_body_read(std::optional<std::uint64_t> announced, const BodyRead& read);
