/*
 * Turns the binary parts of a workbook package into a sheet list, a string table and the cells of
 * a sheet. Records cuts a part into typed byte ranges and Fields decodes one range; the three
 * parsers loop over the records, skip the types they have no use for and give up on damage.
 * Opening a book joins the sheet list to the package relationships and loads the shared strings.
 * That has to come before a sheet is read, because a shared-string cell holds only an index into
 * the table.
 */
#include "import/workbook/xlsb.h"

#include <cstring>

#include "import/workbook/limits.h"
#include "import/workbook/opc.h"
#include "import/workbook/rk.h"

namespace {

// Record types of [MS-XLSB] that the reader looks at.
enum : std::uint32_t {
  // The order of the numbers matters: the sheet parser takes a type up to kFmlaError as a cell
  // with its own column, and one up to kShortIsst as a cell at all.
  kRowHdr = 0,
  kCellBlank = 1, kCellRk = 2, kCellError = 3, kCellBool = 4, kCellReal = 5, kCellSt = 6,
  kCellIsst = 7, kFmlaString = 8, kFmlaNum = 9, kFmlaBool = 10, kFmlaError = 11,
  kShortBlank = 12, kShortRk = 13, kShortError = 14, kShortBool = 15, kShortReal = 16,
  kShortSt = 17, kShortIsst = 18,
  kSstItem = 19,
  kBeginSheetData = 145, kEndSheetData = 146,
  kBundleSh = 156,
};

struct Record {
  std::uint32_t type;
  std::string_view data;
};

// One record after another: the type in one or two bytes and the size in
// one to four, seven bits each, low groups first.
class Records {
 public:
  explicit Records(std::string_view data) : data_(data) {}
  // False at the end, or (with damaged() set) at a record cut short.
  bool next(Record& r) {
    if (pos_ >= data_.size()) return false;
    // The low seven bits of a byte count and the high bit says that another byte follows. Bytes
    // 0x9C 0x01 give 28 + (1 << 7) = 156, kBundleSh.
    std::uint32_t type = 0;
    for (int k = 0; k < 2; ++k) {
      if (pos_ >= data_.size()) return fail();
      unsigned char b = static_cast<unsigned char>(data_[pos_++]);
      type |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
      if (!(b & 0x80)) break;
    }
    std::uint32_t size = 0;
    for (int k = 0; k < 4; ++k) {
      if (pos_ >= data_.size()) return fail();
      unsigned char b = static_cast<unsigned char>(data_[pos_++]);
      size |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
      if (!(b & 0x80)) break;
    }
    // Compared with what is left rather than by adding to pos_, which never passes the end, so the
    // subtraction cannot wrap.
    if (size > data_.size() - pos_) return fail();
    r.type = type;
    r.data = data_.substr(pos_, size);
    pos_ += size;
    return true;
  }
  bool damaged() const { return damaged_; }

 private:
  bool fail() {
    damaged_ = true;
    return false;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool damaged_ = false;
};

// Reads little-endian fields of one record, refusing any read past its end.
struct Fields {
  std::string_view d;
  std::size_t pos = 0;
  // Once false it stays false: later reads return 0 and leave pos alone, so a caller can read
  // several fields and test ok once.
  bool ok = true;
  bool need(std::size_t n) {
    if (!ok || n > d.size() - pos) return ok = false;
    return true;
  }
  std::uint32_t u32() {
    if (!need(4)) return 0;
    std::uint32_t v;
    std::memcpy(&v, d.data() + pos, 4);
    pos += 4;
    return v;
  }
  std::uint8_t u8() {
    if (!need(1)) return 0;
    return static_cast<std::uint8_t>(d[pos++]);
  }
  double f64() {
    if (!need(8)) return 0;
    double v;
    std::memcpy(&v, d.data() + pos, 8);
    pos += 8;
    return v;
  }
  void skip(std::size_t n) {
    if (need(n)) pos += n;
  }
  // XLWideString: a count of UTF-16 units, then the units. The count of a
  // nullable one may be 0xFFFFFFFF (no string).
  std::string wide(bool nullable = false) {
    std::uint32_t n = u32();
    if (!ok || (nullable && n == 0xFFFFFFFFu)) return {};
    // Half of the remaining bytes is compared, not twice the count: 0x80000001 doubled in 32 bits
    // would wrap to 2 and pass.
    if (n > (d.size() - pos) / 2) {
      ok = false;
      return {};
    }
    std::string out;
    append_utf16le(out, reinterpret_cast<const unsigned char*>(d.data() + pos), n);
    pos += 2 * static_cast<std::size_t>(n);
    return out;
  }
};

}  // namespace

BookResult<std::vector<SheetRef>> xlsb_parse_workbook(std::string_view data) {
  std::vector<SheetRef> sheets;
  SheetListBound bound;
  Records recs(data);
  Record r;
  while (recs.next(r)) {
    if (r.type != kBundleSh) continue;
    Fields f{r.data};
    f.skip(8);  // hsState, iTabID
    SheetRef s;
    s.part = f.wide(true);  // the relationship id, resolved by the caller
    s.name = f.wide();
    if (!f.ok) return damaged("sheet record");
    if (!bound.add(s.name)) return read_fail(ReadError::Kind::TooLarge, "workbook lists too many sheets");
    sheets.push_back(std::move(s));
  }
  // next() returns false both at the end and at a record cut short; only this flag tells them
  // apart.
  if (recs.damaged()) return damaged("workbook records");
  return sheets;
}

BookResult<void> xlsb_parse_strings(std::string_view data, StringTable& out) {
  Records recs(data);
  Record r;
  while (recs.next(r)) {
    if (r.type != kSstItem) continue;
    Fields f{r.data};
    f.u8();  // rich and phonetic flags: their runs follow the text and are not read
    std::string s = f.wide();
    if (!f.ok) return damaged("shared string record");
    // Items are pushed in file order, even empty ones, since cells refer to strings by position.
    out.push(s);
    if (out.size() > kMaxSharedStrings || out.text_bytes() > kMaxSharedTextBytes)
      return read_fail(ReadError::Kind::TooLarge, "shared strings");
  }
  if (recs.damaged()) return damaged("shared string records");
  return {};
}

BookResult<Sheet> xlsb_parse_sheet(std::string_view data, const StringTable& strings) {
  using K = SheetCell::Kind;
  SheetBuilder builder;
  Records recs(data);
  Record r;
  std::uint64_t row = 0;
  // Held in 64 bits so that col + 1 cannot wrap when a record gives column 0xFFFFFFFF.
  std::uint64_t next_col = 0;
  bool too_large = false;
  auto add = [&](std::uint64_t col, K kind, double number, std::string text = {}) {
    if (!builder.add(row, col, kind, number, std::move(text))) too_large = true;
  };
  bool in_data = false;  // cells count only inside the sheet data
  while (!too_large && recs.next(r)) {
    if (r.type == kBeginSheetData) in_data = true;
    if (r.type == kEndSheetData) in_data = false;
    if (!in_data) continue;
    if (r.type == kRowHdr) {
      Fields f{r.data};
      row = f.u32();
      next_col = 0;
      if (!f.ok) return damaged("row record");
      continue;
    }
    if (r.type > kShortIsst) continue;
    Fields f{r.data};
    // The full cell records begin with the column; the short ones stand in
    // the column after the previous cell.
    std::uint64_t col = next_col;
    if (r.type <= kFmlaError) col = f.u32();
    f.skip(4);  // style index and flags
    if (!f.ok) return damaged("cell record");
    // Blank cells move the column on too: a full cell in column 4, a short blank and a short
    // number put the number in column 6.
    next_col = col + 1;
    switch (r.type) {
      case kCellBlank:
      case kShortBlank: break;
      case kCellRk:
      case kShortRk: add(col, K::Number, rk_number(f.u32())); break;
      case kCellError:
      case kShortError:
      case kFmlaError: add(col, K::Error, 0); break;
      case kCellBool:
      case kShortBool:
      case kFmlaBool: add(col, K::Bool, f.u8() ? 1 : 0); break;
      case kCellReal:
      case kShortReal:
      case kFmlaNum: add(col, K::Number, f.f64()); break;
      case kCellSt:
      case kShortSt:
      case kFmlaString: {
        std::string s = f.wide();
        if (f.ok) add(col, K::Text, 0, std::move(s));
        break;
      }
      case kCellIsst:
      case kShortIsst: {
        std::uint32_t i = f.u32();
        if (!f.ok) break;
        // An index past the table still yields a cell, marked as an error: with 3 strings, index 3
        // is the first to do so.
        if (i < strings.size()) add(col, K::Text, 0, std::string(strings.at(i)));
        else add(col, K::Error, 0);
        break;
      }
    }
    // A number or boolean cut short has already been added from a zero read; returning here drops
    // the builder with it.
    if (!f.ok) return damaged("cell record");
  }
  if (too_large) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  if (recs.damaged()) return damaged("sheet records");
  return std::move(builder).finish();
}

BookResult<XlsbBook> xlsb_open(const ZipArchive& zip, std::string_view workbook_part) {
  auto data = zip.read(workbook_part);
  if (!data) {
    // NoSheet from the workbook part itself is turned into damage, so callers do not take it for a
    // missing sheet.
    if (data.error().kind == ReadError::Kind::NoSheet) return damaged("no workbook part");
    return std::unexpected(data.error());
  }
  auto sheets = xlsb_parse_workbook(*data);
  if (!sheets) return std::unexpected(sheets.error());
  auto rels = read_relationships(zip, workbook_part);
  if (!rels) return std::unexpected(rels.error());
  XlsbBook book;
  for (SheetRef& s : *sheets) {
    std::string id = std::move(s.part);
    // A sheet whose id matches no relationship keeps an empty part and stays listed; xlsb_sheet
    // refuses it later. If ids repeat, the last match wins.
    s.part.clear();
    for (const Relationship& rel : *rels)
      if (rel.id == id) s.part = rel.target;
    book.sheets.push_back(std::move(s));
  }
  // The first shared strings part that is present is used, and the break keeps a second from being
  // appended. A book without one keeps an empty table.
  for (const Relationship& rel : *rels) {
    if (!relationship_is(rel, "sharedStrings") || !zip.has(rel.target)) continue;
    auto sst = zip.read(rel.target);
    if (!sst) return std::unexpected(sst.error());
    auto ok = xlsb_parse_strings(*sst, book.strings);
    if (!ok) return std::unexpected(ok.error());
    book.strings.shrink_to_fit();
    break;
  }
  return book;
}

BookResult<Sheet> xlsb_sheet(const ZipArchive& zip, const XlsbBook& book, std::size_t index) {
  const SheetRef& ref = book.sheets[index];
  if (ref.part.empty()) return damaged("sheet without a part");
  auto data = zip.read(ref.part);
  if (!data) return std::unexpected(data.error());
  return xlsb_parse_sheet(*data, book.strings);
}
