/*
 * Builds workbook files as byte strings, from the inside out. put16 and put32 write the fields;
 * biff frames records, xls_file joins them into a stream, and compound_file lays that stream out
 * in sectors. xlsx_file and ods_file wrap the given XML in the fewest parts and hand them to
 * zip_file. Inputs are not checked, so the caller keeps names, counts and sizes within the width
 * of their fields, and may pass broken content on purpose.
 */
#pragma once
// Small workbooks built in memory for the tests and the benchmark: zip packages (honest or
// with lying sizes), compound files, BIFF records and minimal xlsx, xlsb and
// ods packages, so that each test shows its case in a few lines.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fixture {

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// string, not an error.
inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Low byte first whatever the host's order, as zip, compound files and BIFF want: put32 of
// 0x06054b50 writes 50 4B 05 06.
inline void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(s, static_cast<std::uint16_t>(v >> 16));
}

struct ZipEntry {
  ZipEntry(std::string n, std::string d, bool deflated = true, std::optional<std::uint32_t> declared = {})
      : name(std::move(n)), data(std::move(d)), deflate(deflated), declared_size(declared) {}
  std::string name;
  std::string data;
  bool deflate = true;
  std::optional<std::uint32_t> declared_size;  // a lying header when set
  // Not a constructor argument, so it is set on the finished entry; it counts only when deflate is
  // true.
  int level = 9;  // 1 packs a part of a hundred megabytes in a second
};

inline std::string raw_deflate(const std::string& data, int level = 9) {
  z_stream z{};
  // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
  // that zip's method 8 holds.
  deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // One call is enough because the output has at least deflateBound bytes; total_out then gives
  // the true length.
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string zip_file(const std::vector<ZipEntry>& entries) {
  // The local entries and the central directory grow side by side, since each central header
  // repeats the local fields and adds the entry's offset.
  std::string out, central;
  for (const ZipEntry& e : entries) {
    const std::string body = e.deflate ? raw_deflate(e.data, e.level) : e.data;
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    // Only the unpacked size can lie; the checksum and the packed size stay true to the data.
    const std::uint32_t size = e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
    // Must be taken before the local header is appended, as the central entry points to that
    // header's first byte.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    auto header = [&](std::string& s, bool central_entry) {
      put32(s, central_entry ? 0x02014b50 : 0x04034b50);
      if (central_entry) put16(s, 20);  // made by
      put16(s, 20);                     // needed
      put16(s, 0);                      // flags
      put16(s, e.deflate ? 8 : 0);
      put16(s, 0);
      // The date packs the month from bit 5 and the day from bit 0: 0x21 is 32 + 1, month 1 and
      // day 1. A zero date would name no valid day.
      put16(s, 0x21);  // time, date
      put32(s, crc);
      put32(s, static_cast<std::uint32_t>(body.size()));
      put32(s, size);
      put16(s, static_cast<std::uint16_t>(e.name.size()));
      put16(s, 0);  // extra
      if (central_entry) {
        put16(s, 0);  // comment
        put16(s, 0);  // disk
        put16(s, 0);  // internal attributes
        put32(s, 0);  // external attributes
        put32(s, offset);
      }
      s += e.name;
    };
    header(out, false);
    out += body;
    header(central, true);
  }
  // The end record needs the directory's start, so the length is taken before the directory is
  // appended.
  const std::uint32_t central_at = static_cast<std::uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint16_t>(entries.size()));
  put16(out, static_cast<std::uint16_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, central_at);
  put16(out, 0);
  return out;
}

// A version 3 compound file (512-byte sectors) whose streams all lie in the
// root storage and in regular sectors (each padded to the 4096-byte cutoff).
inline std::string compound_file(const std::vector<std::pair<std::string, std::string>>& streams) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
  std::vector<std::string> data;
  std::uint32_t data_sectors = 0;
  for (const auto& s : streams) {
    std::string d = s.second;
    if (d.size() < 4096) d.resize(4096, '\0');
    // Rounds up to whole sectors: 5000 bytes become (5511 / 512) * 512 = 5120, ten sectors. The
    // directory records this padded size, so a reader gets the zeros too; the BIFF readers stop at
    // their EOF record before them.
    d.resize((d.size() + 511) / 512 * 512, '\0');
    data_sectors += static_cast<std::uint32_t>(d.size() / 512);
    data.push_back(std::move(d));
  }
  // Four 128-byte entries fit a sector, and the root takes one: 3 streams need one sector, 4 need
  // two.
  const std::uint32_t dir_sectors = static_cast<std::uint32_t>((streams.size() + 1 + 3) / 4);
  // The table also lists its own sectors, so its size depends on itself and is found by trying.
  // With 127 other sectors one table sector is enough (1 + 127 = 128); with 128 it takes two.
  std::uint32_t fat_sectors = 1;
  while (fat_sectors * 128 < fat_sectors + dir_sectors + data_sectors) ++fat_sectors;
  std::vector<std::uint32_t> fat(fat_sectors * 128, kFree);
  for (std::uint32_t i = 0; i < fat_sectors; ++i) fat[i] = kFatSect;
  // Sectors are numbered in file order: table, directory, then streams. The parts must be appended
  // to out in this same order, or the chains point to the wrong bytes.
  std::uint32_t next = fat_sectors;
  const std::uint32_t dir_start = next;
  // Each entry names the next sector of its chain and the last one holds kEnd: a directory of two
  // sectors from 1 gives fat[1] = 2 and fat[2] = kEnd.
  for (std::uint32_t i = 0; i < dir_sectors; ++i, ++next) fat[next] = i + 1 < dir_sectors ? next + 1 : kEnd;
  std::vector<std::uint32_t> starts;
  for (const std::string& d : data) {
    starts.push_back(next);
    const std::uint32_t n = static_cast<std::uint32_t>(d.size() / 512);
    for (std::uint32_t i = 0; i < n; ++i, ++next) fat[next] = i + 1 < n ? next + 1 : kEnd;
  }
  std::string out;
  out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out += std::string(16, '\0');
  put16(out, 0x3E);
  put16(out, 3);
  put16(out, 0xFFFE);
  put16(out, 9);
  put16(out, 6);
  out += std::string(6, '\0');
  put32(out, 0);
  put32(out, fat_sectors);
  put32(out, dir_start);
  put32(out, 0);
  put32(out, 4096);
  put32(out, kEnd);
  put32(out, 0);
  put32(out, kEnd);
  put32(out, 0);
  // The list starts at byte 76 and its 109 numbers fill the header to exactly 512. No extension
  // chain is written, so the table must fit in 109 sectors.
  for (std::uint32_t i = 0; i < 109; ++i) put32(out, i < fat_sectors ? i : kFree);
  for (std::uint32_t v : fat) put32(out, v);
  std::string dir;
  auto entry = [&](const std::string& name, std::uint8_t type, std::uint32_t right, std::uint32_t child,
                   std::uint32_t start, std::uint32_t size) {
    std::string e;
    // Widens each byte to a UTF-16 unit, which is right for ASCII names. With its terminator a
    // name must fit 64 bytes, so it has at most 31 characters.
    for (char c : name) put16(e, static_cast<unsigned char>(c));
    put16(e, 0);
    e.resize(64, '\0');
    // The length counts bytes with the terminator: "Workbook" gives 2 * 9 = 18.
    put16(e, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    e += static_cast<char>(type);
    e += '\x01';
    put32(e, kFree);  // left
    put32(e, right);
    put32(e, child);
    e.resize(116, '\0');
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    dir += e;
  };
  entry("Root Entry", 5, kFree, streams.empty() ? kFree : 1, kEnd, 0);
  // Stream i is entry i + 1, because the root is entry 0. The right links chain the streams one
  // after another from the root's child, entry 1, so a reader has to follow siblings to find a
  // later one.
  for (std::size_t i = 0; i < streams.size(); ++i)
    entry(streams[i].first, 2, i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree, kFree,
          starts[i], static_cast<std::uint32_t>(data[i].size()));
  dir.resize(dir_sectors * 512, '\0');
  out += dir;
  for (const std::string& d : data) out += d;
  return out;
}

inline std::string biff(std::uint16_t type, const std::string& data) {
  std::string r;
  put16(r, type);
  // The length has 16 bits, so longer data must be split by the caller into CONTINUE records.
  put16(r, static_cast<std::uint16_t>(data.size()));
  return r + data;
}

// BOF of a BIFF8 (0x0600) or BIFF5 (0x0500) substream of the given kind
// (0x0005 globals, 0x0010 worksheet).
inline std::string bof(std::uint16_t version, std::uint16_t kind) {
  std::string d;
  put16(d, version);
  put16(d, kind);
  // Pads the data to 16 bytes for BIFF8 and to 8 for BIFF5.
  d += std::string(version == 0x0600 ? 12 : 4, '\0');
  return biff(0x0809, d);
}

// Closes one bof; a substream without it reads as cut short.
inline std::string eof() { return biff(0x000A, ""); }

// A cell record's row, column and format index.
inline std::string cell_head(std::uint16_t row, std::uint16_t col) {
  std::string d;
  put16(d, row);
  put16(d, col);
  put16(d, 0);
  return d;
}

inline std::string f64(double v) {
  std::string d(8, '\0');
  std::memcpy(d.data(), &v, 8);
  return d;
}

// An xls workbook of one sheet: `globals` between the globals' BOF and the
// sheet list, `cells` in the sheet.
inline std::string xls_file(std::uint16_t version, const std::string& globals, const std::string& sheet_name,
                            const std::string& cells, const std::string& stream_name = "Workbook") {
  std::string head = bof(version, 0x0005) + globals;
  std::string bound;
  put32(bound, 0);  // offset, filled in below
  bound += '\0';
  bound += '\0';
  // The length is a single byte, so a name has at most 255 bytes. BIFF8 adds a width flag after
  // it, here 0 for one byte a character; BIFF5 has none.
  bound += static_cast<char>(sheet_name.size());
  if (version == 0x0600) bound += '\0';
  bound += sheet_name;
  const std::string bound_rec = biff(0x0085, bound);
  // The sheet starts after the 4-byte EOF record that closes the globals. For BIFF8 with empty
  // globals and the name "S" this is 20 + 13 + 4 = 37.
  const std::uint32_t sheet_at = static_cast<std::uint32_t>(head.size() + bound_rec.size() + 4);
  std::string fixed = bound_rec;
  // Skips the record's own type and length to reach the offset field; overwriting it changes no
  // length, so sheet_at stays right.
  std::memcpy(fixed.data() + 4, &sheet_at, 4);
  std::string stream = head + fixed + eof() + bof(version, 0x0010) + cells + eof();
  return compound_file({{stream_name, stream}});
}

inline std::string xlsx_file(const std::string& sheet_xml, const std::string& strings_xml = "") {
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<ZipEntry> e = {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + ns + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + ns +
           "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"" + ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheet_xml +
           "</sheetData></worksheet>"},
  };
  // With no strings the part is left out, while the workbook's relationships still name it.
  if (!strings_xml.empty())
    e.push_back({"xl/sharedStrings.xml",
                 "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + strings_xml + "</sst>"});
  return zip_file(e);
}

// An ods package whose first table "S" holds `rows` (table-row elements).
inline std::string ods_file(const std::string& rows) {
  // The OpenDocument format wants the mimetype entry first and stored, so that the type can be
  // read at a fixed place; hence the order and the false.
  return zip_file({
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
      {"content.xml",
       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
       "<table:table table:name=\"S\">" + rows + "</table:table></office:spreadsheet></office:body>"
       "</office:document-content>"},
  });
}

}  // namespace fixture
