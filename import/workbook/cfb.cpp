#include "import/workbook/cfb.h"

#include <cstring>

#include "import/workbook/text.h"

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr std::string_view kMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::uint32_t u32(std::string_view b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::uint16_t u16(std::string_view b, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

std::size_t sector_size(const CompoundFile& cf) { return std::size_t{1} << cf.sector_shift; }

// The bytes of sector n that the file holds (a short last sector is allowed;
// the callers check that they get all the bytes they need).
std::string_view sector(const CompoundFile& cf, std::uint32_t n) {
  const std::uint64_t at = (static_cast<std::uint64_t>(n) + 1) << cf.sector_shift;
  if (at >= cf.bytes.size()) return {};
  return cf.bytes.substr(at, sector_size(cf));
}

// The sectors a chain through `table` may name: those the table lists that
// the file (or the mini stream) also holds. A chain is walked with a mark on
// each sector it has passed, so that it stops at its first repeated sector
// (a loop) or at the last sector there is, whichever comes first: a table
// that lists far more sectors than the file holds cannot stretch a chain.
class ChainWalk {
 public:
  ChainWalk(const std::vector<std::uint32_t>& table, std::uint64_t sectors)
      : table_(table), seen_(static_cast<std::size_t>(std::min<std::uint64_t>(table.size(), sectors)), false) {}
  // False when `s` is no sector of the chain's own (past the sectors there
  // are, a special value, or one already passed).
  bool enter(std::uint32_t s) {
    if (s >= seen_.size() || seen_[s]) return false;
    seen_[s] = true;
    return true;
  }
  std::uint32_t next(std::uint32_t s) const { return table_[s]; }

 private:
  const std::vector<std::uint32_t>& table_;
  std::vector<bool> seen_;
};

// Follows a chain through `table` over `sectors` sectors, appending up to
// `want` bytes taken `unit` bytes at a time by `fetch`.
template <class Fetch>
bool follow(const std::vector<std::uint32_t>& table, std::uint64_t sectors, std::uint32_t start, std::uint64_t want,
            std::size_t unit, Fetch fetch, std::string& out) {
  ChainWalk walk(table, sectors);
  std::uint32_t s = start;
  while (out.size() < want) {
    if (!walk.enter(s)) return false;
    std::string_view piece = fetch(s);
    const std::uint64_t need = std::min<std::uint64_t>(unit, want - out.size());
    if (piece.size() < need) return false;
    out.append(piece.substr(0, need));
    s = walk.next(s);
  }
  return true;
}

// The regular sectors the file holds, a short last one included.
std::uint64_t file_sectors_of(const CompoundFile& cf) {
  const std::size_t ss = sector_size(cf);
  const std::uint64_t whole = (cf.bytes.size() + ss - 1) / ss;
  return whole > 0 ? whole - 1 : 0;  // the first is the header's
}

std::uint64_t mini_sectors_of(const CompoundFile& cf) { return (cf.mini_stream.size() + 63) / 64; }

}  // namespace

bool is_compound_file(std::string_view bytes) { return bytes.size() >= 512 && bytes.substr(0, 8) == kMagic; }

BookResult<CompoundFile> cfb_open(std::string_view bytes) {
  if (!is_compound_file(bytes)) return read_fail(ReadError::Kind::NotWorkbook, "no compound file");
  CompoundFile cf;
  cf.bytes = bytes;
  const std::uint16_t major = u16(bytes, 26);
  cf.sector_shift = u16(bytes, 30);
  const std::uint16_t mini_shift = u16(bytes, 32);
  if (u16(bytes, 28) != 0xFFFE || (cf.sector_shift != 9 && cf.sector_shift != 12) || mini_shift != 6 ||
      (major != 3 && major != 4))
    return damaged("compound file header");
  const std::size_t ss = sector_size(cf);
  const std::uint64_t file_sectors = bytes.size() >> cf.sector_shift;

  // The sector table: its first 109 sectors listed in the header, the rest in
  // a chain of extension sectors, each ending in the next one's number.
  const std::uint32_t fat_sectors = u32(bytes, 44);
  if (fat_sectors > file_sectors) return damaged("sector table size");
  std::vector<std::uint32_t> fat_list;
  for (std::size_t i = 0; i < 109 && fat_list.size() < fat_sectors; ++i) fat_list.push_back(u32(bytes, 76 + 4 * i));
  std::uint32_t difat = u32(bytes, 68);
  std::vector<bool> difat_seen(static_cast<std::size_t>(file_sectors), false);
  while (fat_list.size() < fat_sectors) {
    if (difat >= difat_seen.size() || difat_seen[difat]) return damaged("sector table chain");
    difat_seen[difat] = true;
    std::string_view s = sector(cf, difat);
    if (s.size() < ss) return damaged("sector table chain");
    for (std::size_t i = 0; i + 1 < ss / 4 && fat_list.size() < fat_sectors; ++i) fat_list.push_back(u32(s, 4 * i));
    difat = u32(s, ss - 4);
  }
  cf.fat.reserve(fat_list.size() * (ss / 4));
  for (std::uint32_t n : fat_list) {
    std::string_view s = sector(cf, n);
    if (n > kMaxRegSect || s.size() < ss) return damaged("sector table sector");
    for (std::size_t i = 0; i < ss / 4; ++i) cf.fat.push_back(u32(s, 4 * i));
  }

  auto fetch_sector = [&](std::uint32_t n) { return sector(cf, n); };

  // The directory: a chain of sectors of 128-byte entries, to its end.
  const std::uint64_t sectors = file_sectors_of(cf);
  std::string dir;
  {
    ChainWalk walk(cf.fat, sectors);
    std::uint32_t s = u32(bytes, 48);
    while (s != kEndOfChain) {
      std::string_view piece = sector(cf, s);
      if (!walk.enter(s) || piece.size() < ss) return damaged("directory chain");
      dir.append(piece);
      s = walk.next(s);
    }
    if (dir.empty()) return damaged("directory chain");
  }
  for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
    std::string_view e(dir.data() + at, 128);
    CompoundFile::Entry entry;
    std::size_t name_bytes = u16(e, 64);
    if (name_bytes > 64) name_bytes = 64;
    std::size_t units = name_bytes / 2;
    if (units > 0) --units;  // the terminating zero
    append_utf16le(entry.name, reinterpret_cast<const unsigned char*>(e.data()), units);
    entry.type = static_cast<std::uint8_t>(e[66]);
    entry.left = u32(e, 68);
    entry.right = u32(e, 72);
    entry.child = u32(e, 76);
    entry.start = u32(e, 116);
    entry.size = u32(e, 120);
    if (major == 4) entry.size |= static_cast<std::uint64_t>(u32(e, 124)) << 32;
    cf.entries.push_back(std::move(entry));
  }
  if (cf.entries.empty() || cf.entries[0].type != 5) return damaged("no root entry");

  // The mini stream and its table hold the streams below the cutoff.
  const CompoundFile::Entry& root = cf.entries[0];
  if (root.size > bytes.size()) return damaged("mini stream size");
  if (root.size > 0 && !follow(cf.fat, sectors, root.start, root.size, ss, fetch_sector, cf.mini_stream))
    return damaged("mini stream chain");
  const std::uint32_t mini_fat_sectors = u32(bytes, 64);
  if (mini_fat_sectors > file_sectors) return damaged("mini table size");
  std::string mini_fat;
  if (mini_fat_sectors > 0 &&
      !follow(cf.fat, sectors, u32(bytes, 60), static_cast<std::uint64_t>(mini_fat_sectors) * ss, ss, fetch_sector,
              mini_fat))
    return damaged("mini table chain");
  for (std::size_t i = 0; i + 4 <= mini_fat.size(); i += 4) cf.mini_fat.push_back(u32(mini_fat, i));
  return cf;
}

int cfb_find(const CompoundFile& cf, std::string_view name) {
  auto same = [&](const std::string& a) {
    if (a.size() != name.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = name[i];
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
      if (x != y) return false;
    }
    return true;
  };
  // The root's children form a tree through their left and right siblings;
  // walked with a visited mark, a damaged tree cannot loop.
  std::vector<bool> seen(cf.entries.size(), false);
  std::vector<std::uint32_t> todo{cf.entries[0].child};
  while (!todo.empty()) {
    std::uint32_t i = todo.back();
    todo.pop_back();
    if (i == kNoStream || i >= cf.entries.size() || seen[i]) continue;
    seen[i] = true;
    const CompoundFile::Entry& e = cf.entries[i];
    if (e.type == 2 && same(e.name)) return static_cast<int>(i);
    todo.push_back(e.left);
    todo.push_back(e.right);
  }
  return -1;
}

BookResult<std::string> cfb_read(const CompoundFile& cf, int index) {
  const CompoundFile::Entry& e = cf.entries[static_cast<std::size_t>(index)];
  if (e.size > cf.bytes.size()) return damaged("stream size past the file");
  std::string out;
  out.reserve(e.size);
  if (e.size < 4096) {
    auto fetch_mini = [&](std::uint32_t n) -> std::string_view {
      const std::uint64_t at = static_cast<std::uint64_t>(n) * 64;
      if (at >= cf.mini_stream.size()) return {};
      return std::string_view(cf.mini_stream).substr(at, 64);
    };
    if (!follow(cf.mini_fat, mini_sectors_of(cf), e.start, e.size, 64, fetch_mini, out))
      return damaged("mini stream chain");
  } else {
    auto fetch_sector = [&](std::uint32_t n) { return sector(cf, n); };
    if (!follow(cf.fat, file_sectors_of(cf), e.start, e.size, sector_size(cf), fetch_sector, out))
      return damaged("stream chain");
  }
  return out;
}
