#pragma once
// The zip container of xlsx, xlsb and ods, read from the bytes in memory.
// libzip reads the directory; the parts are inflated here so that no part
// can unpack past the limits of limits.h, whatever its headers claim.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "import/workbook/read_error.h"

class ZipArchive {
 public:
  // Precondition: bytes outlive the archive. Fails NotWorkbook when the
  // bytes are no zip, TooLarge when an entry's declared size passes the
  // limits, Encrypted for an entry protected by a password.
  static BookResult<ZipArchive> open(std::string_view bytes);

  // Part names compare without regard to letter case, as OPC's do; a
  // leading "/" is ignored.
  bool has(std::string_view name) const;

  // The whole part. Fails NoSheet when there is no such part, TooLarge when
  // it unpacks past kMaxWholePartBytes, Damaged when its data is damaged.
  BookResult<std::string> read(std::string_view name) const;

  // The part in pieces, in order; the sink answers false to stop early
  // (which is no failure). Failures as for read, the limit kMaxPartBytes.
  BookResult<void> stream(std::string_view name,
                          const std::function<bool(std::string_view)>& sink) const;

 private:
  BookResult<void> stream_within(std::string_view name, std::uint64_t most,
                                 const std::function<bool(std::string_view)>& sink) const;
  struct Handle;
  std::shared_ptr<Handle> handle_;
};
