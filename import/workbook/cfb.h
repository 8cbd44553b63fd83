#pragma once
// The compound file container ([MS-CFB]) that holds an .xls workbook, and
// also a password-protected OOXML workbook: the sector table, the mini
// stream and the directory, read from the bytes in memory with every chain
// and offset checked.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"

struct CompoundFile {
  std::string_view bytes;
  std::uint32_t sector_shift = 9;
  std::vector<std::uint32_t> fat;
  std::vector<std::uint32_t> mini_fat;
  struct Entry {
    std::string name;  // UTF-8
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };
  std::vector<Entry> entries;  // entries[0] is the root
  std::string mini_stream;     // the root's stream, holding the small streams
};

bool is_compound_file(std::string_view bytes);

// Precondition: bytes outlive the result. Fails Damaged when the header, the
// tables or the directory do not hold together.
BookResult<CompoundFile> cfb_open(std::string_view bytes);

// The index of the stream named `name` (compared without regard to ASCII
// letter case) among the root storage's children, or -1.
int cfb_find(const CompoundFile& cf, std::string_view name);

// The whole stream of the entry at `index`; Damaged when its chain is broken
// or runs past the file.
BookResult<std::string> cfb_read(const CompoundFile& cf, int index);
