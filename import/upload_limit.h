#pragma once
// The one size an upload of any kind may have (a list, an ERP workbook, an
// Access file) and the answer to one above it. Whoever receives the bytes
// (the window's web host, varlo-ipc, the upload commands) refuses such an
// upload before it is used, and holds no more of it than the limit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/workbook/limits.h"

inline constexpr std::string_view kUploadTooLargeText = "الملف كبير أوي: أكبر من 100 ميجا";

// An upload's body as its receiver reads it: never past the upload limit. A
// body whose announced length is above the limit is not read at all; one
// without an announced length is read until one byte past the limit has
// come, and no further. Either is refused whole (the command never sees a
// body cut to the limit).
struct RequestBody {
  std::string bytes;       // empty when too large
  bool too_large = false;  // above kMaxUploadBytes
  bool failed = false;     // a read failed, and the body ended there
};

// `read` fills up to `room` bytes at `into` and answers how many it gave:
// 0 at the end of the body, below 0 on a failure (which ends the body there).
using BodyRead = std::function<std::int64_t(char* into, std::size_t room)>;

RequestBody request_body_read(std::optional<std::uint64_t> announced, const BodyRead& read);
