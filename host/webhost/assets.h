#pragma once
// The interface files carried inside the executable, compressed with Brotli
// by the build; a file is decompressed only when the web view asks for it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct EmbeddedFile {
  const char* key;              // the path the page asks for, e.g. "/index.html"
  const unsigned char* data;    // Brotli stream
  size_t size;
  size_t raw_size;
};

// Defined by the generated source of the build step.
std::span<const EmbeddedFile> embedded_files();
std::span<const unsigned char> embedded_icon_png();

// The decompressed bytes of the file under key, or nothing when there is no
// such file or its stream does not decompress to the recorded size.
std::optional<std::string> asset_read(std::span<const EmbeddedFile> table, std::string_view key);

// The content type a file is served with, from its extension.
std::string content_type_for(std::string_view path);
