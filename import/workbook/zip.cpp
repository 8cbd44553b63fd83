/*
 * Opens a zip held in memory through libzip and unpacks its parts with zlib under size limits.
 * Opening screens the directory for encryption and oversized claims, then leaves the archive in a
 * shared handle. Whole reads and streamed reads both go through stream_within, which passes
 * unpacked pieces to a sink while counting bytes and updating a checksum. Size and checksum are
 * compared after the last piece, so a sink sees data before it is verified.
 */
#include "import/workbook/zip.h"

#include <zip.h>
#include <zlib.h>

#include <vector>

#include "import/workbook/limits.h"

struct ZipArchive::Handle {
  zip_t* za = nullptr;
  ~Handle() {
    if (za) zip_discard(za);
  }
};

BookResult<ZipArchive> ZipArchive::open(std::string_view bytes) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return read_fail(ReadError::Kind::NotWorkbook, "zip source");
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    std::string why = zip_error_strerror(&err);
    zip_source_free(src);
    zip_error_fini(&err);
    return read_fail(ReadError::Kind::NotWorkbook, "zip: " + why);
  }
  zip_error_fini(&err);
  ZipArchive archive;
  // The handle takes over before the entries are checked, so the early returns below also discard
  // the archive.
  archive.handle_ = std::make_shared<Handle>();
  archive.handle_->za = za;

  // Refuse a bomb by its directory before anything is inflated; reading
  // holds every part to its declared size, so lying sizes fail there.
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return read_fail(ReadError::Kind::Encrypted, "zip entry encrypted");
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) continue;
    // An entry with a compressed size of 0 passes only if it unpacks to 0 bytes, since the ratio
    // bound is then 0 as well.
    if (st.size > kMaxPartBytes || st.size > kMaxPartRatio * st.comp_size)
      return read_fail(ReadError::Kind::TooLarge,
                       "zip entry " + std::to_string(i) + " unpacks to " + std::to_string(st.size));
  }
  return archive;
}

namespace {

std::string_view part_name(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return name;
}

// Index of the part, or -1 when it is absent or the name is empty once its leading slashes are
// gone. The copy supplies the terminating null that a string_view does not promise.
zip_int64_t locate(zip_t* za, std::string_view name) {
  std::string n(part_name(name));
  if (n.empty()) return -1;
  return zip_name_locate(za, n.c_str(), ZIP_FL_NOCASE);
}

}  // namespace

bool ZipArchive::has(std::string_view name) const { return locate(handle_->za, name) >= 0; }

BookResult<void> ZipArchive::stream(std::string_view name,
                                    const std::function<bool(std::string_view)>& sink) const {
  return stream_within(name, kMaxPartBytes, sink);
}

BookResult<void> ZipArchive::stream_within(std::string_view name, std::uint64_t most,
                                           const std::function<bool(std::string_view)>& sink) const {
  zip_t* za = handle_->za;
  const zip_int64_t index = locate(za, name);
  if (index < 0) return read_fail(ReadError::Kind::NoSheet, "no part " + std::string(name));
  zip_stat_t st;
  if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0)
    return damaged("zip stat");
  // A declared size tightens the cap: with 1000 declared, the piece that brings the total to 1001
  // is refused even if `most` is far higher. Without one, `most` applies.
  const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : most;
  if (declared > most) return read_fail(ReadError::Kind::TooLarge, "zip part declared past its limit");
  const std::uint64_t limit = declared;
  const bool stored = st.comp_method == ZIP_CM_STORE;
  if (!stored && st.comp_method != ZIP_CM_DEFLATE) return damaged("zip method");

  // The raw data, inflated here: the limit is ours, not the headers'.
  zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED);
  if (!f) return damaged("zip open entry");
  struct Closer {
    zip_file_t* f;
    ~Closer() { zip_fclose(f); }
  } closer{f};

  z_stream z{};
  // Negative window bits select raw deflate, as zip entries carry no zlib header.
  if (!stored && inflateInit2(&z, -MAX_WBITS) != Z_OK) return damaged("inflate init");
  struct Ender {
    z_stream* z;
    bool on;
    ~Ender() {
      if (on) inflateEnd(z);
    }
  } ender{&z, !stored};

  std::vector<unsigned char> in(1 << 16), out(1 << 18);
  std::uint64_t produced = 0;
  uLong crc = crc32(0, nullptr, 0);
  bool finished = false;
  // Returns -1 past the limit, 0 when the sink wants no more, 1 to go on. The total is checked
  // first, so the piece that crosses the limit never reaches the sink. The view points into a
  // reused buffer, so a sink must copy what it keeps.
  auto emit = [&](const unsigned char* data, std::size_t len) -> int {
    produced += len;
    if (produced > limit) return -1;
    crc = crc32(crc, data, static_cast<uInt>(len));
    return sink(std::string_view(reinterpret_cast<const char*>(data), len)) ? 1 : 0;
  };
  while (!finished) {
    zip_int64_t got = zip_fread(f, in.data(), in.size());
    if (got < 0) return damaged("zip read");
    if (got == 0) break;
    if (stored) {
      int r = emit(in.data(), static_cast<std::size_t>(got));
      if (r < 0) return read_fail(ReadError::Kind::TooLarge, "zip part past its size");
      // An early stop succeeds at once and skips the size and checksum checks, since the part was
      // not read to its end.
      if (r == 0) return {};
      continue;
    }
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(got);
    while (z.avail_in > 0 && !finished) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      int rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return damaged("inflate");
      std::size_t len = out.size() - z.avail_out;
      if (len > 0) {
        int r = emit(out.data(), len);
        if (r < 0) return read_fail(ReadError::Kind::TooLarge, "zip part past its size");
        if (r == 0) return {};
      }
      if (rc == Z_STREAM_END) finished = true;
      else if (rc == Z_BUF_ERROR && len == 0) break;
    }
  }
  // Pending output of a stream whose input is all read.
  while (!stored && !finished) {
    // The input can run out while inflate still holds output that did not fit. Each round must
    // yield bytes or the end of the stream; neither means the data was truncated.
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&z, Z_FINISH);
    std::size_t len = out.size() - z.avail_out;
    if (len > 0) {
      int r = emit(out.data(), len);
      if (r < 0) return read_fail(ReadError::Kind::TooLarge, "zip part past its size");
      if (r == 0) return {};
    }
    if (rc == Z_STREAM_END) finished = true;
    else if (len == 0) return damaged("zip part cut short");
  }
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // The checksums would keep the fuzzer from ever reaching the parsers.
  if ((st.valid & ZIP_STAT_SIZE) && produced != st.size) return damaged("zip part size");
  if ((st.valid & ZIP_STAT_CRC) && crc != st.crc) return damaged("zip part checksum");
#endif
  return {};
}

BookResult<std::string> ZipArchive::read(std::string_view name) const {
  std::string data;
  // Held to its declared size while inflating, so that size is all it takes.
  zip_stat_t st;
  const zip_int64_t index = locate(handle_->za, name);
  // Memory is reserved only for a size within the limit, so a huge claim allocates nothing here; a
  // missing part falls through and is reported by stream_within.
  if (index >= 0 && zip_stat_index(handle_->za, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
      (st.valid & ZIP_STAT_SIZE) && st.size <= kMaxWholePartBytes)
    data.reserve(static_cast<std::size_t>(st.size));
  auto r = stream_within(name, kMaxWholePartBytes, [&](std::string_view piece) {
    data.append(piece);
    return true;
  });
  if (!r) return std::unexpected(r.error());
  return data;
}
