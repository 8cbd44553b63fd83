/*
 * Looks up embedded files by exact key, decompresses them on each request without caching, and
 * derives a content type from the path's extension.
 */
#include "host/webhost/assets.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

std::optional<std::string> asset_read(std::span<const EmbeddedFile> table, std::string_view key) {
  for (const auto& f : table) {
    // Comparing a string_view with a null pointer is undefined, so entries without a key are
    // skipped first.
    if (f.key == nullptr || key != f.key) continue;
    std::string out(f.raw_size, '\0');
    size_t n = out.size();
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    // An empty file still has a one-byte Brotli stream; give the decoder a
    // valid buffer for it.
    uint8_t dummy = 0;
    if (n == 0) dst = &dummy;
    // n goes in as the buffer's capacity and comes back as the bytes written: a longer stream
    // makes the decoder fail, a shorter one is caught by the size comparison.
    if (BrotliDecoderDecompress(f.size, f.data, &n, dst) != BROTLI_DECODER_RESULT_SUCCESS ||
        n != f.raw_size) {
      return std::nullopt;
    }
    return out;
  }
  return std::nullopt;
}

std::string content_type_for(std::string_view path) {
  static const std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // The dot must lie in the last path segment: in "/v1.2/readme" the dot is at 3 and the slash at
  // 5, so the generic type is returned.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext;
    for (char c : path.substr(dot)) ext += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const auto& [e, t] : types) {
      if (ext == e) return std::string(t);
    }
  }
  return "application/octet-stream";
}
