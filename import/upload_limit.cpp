/*
 * Collects a body in pieces of at most 64 KiB, judging its size first by the announced length and
 * then by the bytes that really came.
 */
#include "import/upload_limit.h"

#include <algorithm>

RequestBody request_body_read(std::optional<std::uint64_t> announced, const BodyRead& read) {
  RequestBody out;
  if (announced && *announced > kMaxUploadBytes) {
    out.too_large = true;
    return out;
  }
  if (announced) out.bytes.reserve(static_cast<std::size_t>(*announced));
  char buf[65536];
  while (out.bytes.size() <= kMaxUploadBytes) {
    // The one byte extra tells a body of exactly the limit from a longer one.
    const std::size_t room = std::min<std::size_t>(sizeof buf, kMaxUploadBytes + 1 - out.bytes.size());
    const std::int64_t n = read(buf, room);
    if (n < 0) out.failed = true;
    if (n <= 0) break;
    out.bytes.append(buf, static_cast<std::size_t>(n));
  }
  if (out.bytes.size() > kMaxUploadBytes) {
    out.bytes = std::string();
    out.too_large = true;
  }
  return out;
}
