/*
 * Reads an .xls stream in two passes, each stepping from one record to the next through record_at.
 * xls_open walks the globals and fills an XlsBook with the version, code page, sheet offsets and
 * shared strings; xls_sheet needs all of these, so it runs second, once for each sheet wanted.
 * Both count BOF against EOF, act on cells and sheet names at depth 1 only, and stop when the
 * count falls to zero. Strings that may run over into CONTINUE records go through Pieces, which
 * also tells the loop where to resume.
 */
#include "import/workbook/biff.h"

#include <cstring>

#include "import/workbook/limits.h"
#include "import/workbook/rk.h"

namespace {

// Record types the readers act on; a record of another type is stepped over by its length.
enum : std::uint16_t {
  kFormula = 0x0006, kEof = 0x000A, kFilePass = 0x002F, kContinue = 0x003C, kCodePage = 0x0042,
  kBoundSheet = 0x0085, kMulRk = 0x00BD, kRString = 0x00D6, kSst = 0x00FC, kLabelSst = 0x00FD,
  kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207, kRk = 0x027E,
  kBof = 0x0809,
};

// memcpy allows a read at an odd address, which record fields often have. The bytes are taken in
// the host's order, so this relies on a little-endian machine, and the caller must have checked
// that the field lies inside b.
std::uint16_t u16(std::string_view b, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}
std::uint32_t u32(std::string_view b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
double f64(std::string_view b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

struct Record {
  std::uint16_t type = 0;
  std::string_view data;
  std::size_t end = 0;  // where the next record begins
};

// The record at pos; false at the stream's end or a record cut short.
bool record_at(std::string_view s, std::size_t pos, Record& r) {
  // pos may come straight from a sheet offset in the file, so it is compared before the
  // subtraction, which would wrap below zero otherwise. With 4 bytes of data at pos 10, the data
  // covers 14 to 17 and end is 18.
  if (pos > s.size() || s.size() - pos < 4) return false;
  const std::uint16_t len = u16(s, pos + 2);
  if (s.size() - pos - 4 < len) return false;
  r.type = u16(s, pos);
  r.data = s.substr(pos + 4, len);
  r.end = pos + 4 + len;
  return true;
}

// A record's data with the CONTINUE records after it, read as one run of
// bytes, except that a string's characters resume in the next piece after a
// byte that says whether they are one or two bytes wide.
class Pieces {
 public:
  // The pieces are views into the stream, which must outlive this object. end_ is settled here,
  // before any read, so a caller can go on after the last CONTINUE even when it stops reading
  // early.
  Pieces(std::string_view stream, const Record& first) {
    pieces_.push_back(first.data);
    Record r;
    std::size_t pos = first.end;
    while (record_at(stream, pos, r) && r.type == kContinue) {
      pieces_.push_back(r.data);
      pos = r.end;
    }
    end_ = pos;
  }
  std::size_t end() const { return end_; }
  bool ok() const { return ok_; }
  bool at_end() {
    // Without settling first, a position at the end of the last piece, or before an empty
    // CONTINUE, would look like data still to come.
    settle();
    return piece_ >= pieces_.size();
  }

  std::uint8_t u8() {
    settle();
    if (!ok_ || piece_ >= pieces_.size()) return fail(), 0;
    return static_cast<std::uint8_t>(pieces_[piece_][pos_++]);
  }
  std::uint16_t u16v() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::uint32_t u32v() {
    std::uint32_t lo = u16v();
    return lo | (static_cast<std::uint32_t>(u16v()) << 16);
  }
  void skip(std::uint64_t n) {
    while (n > 0 && ok_) {
      // After settling, the piece has at least one byte left, so each round takes something and
      // the loop ends even for a huge n.
      settle();
      if (piece_ >= pieces_.size()) return fail();
      std::uint64_t take = std::min<std::uint64_t>(n, pieces_[piece_].size() - pos_);
      pos_ += take;
      n -= take;
    }
  }
  // cch characters, the first run wide when `wide`; each later piece begins
  // with its own width byte.
  void chars(std::uint32_t cch, bool wide, std::string& out) {
    while (cch > 0 && ok_) {
      if (piece_ >= pieces_.size()) return fail();
      // This case must be handled here and not by settle, which would leave the width byte to be
      // read as a character. With 5 narrow characters and 3 bytes left, 3 are read; if the next
      // piece starts with 1, the other 2 take 4 bytes from its offset 1.
      if (pos_ >= pieces_[piece_].size()) {
        // The characters go on in the next piece, after its width byte.
        if (++piece_ >= pieces_.size() || pieces_[piece_].empty()) return fail();
        wide = (static_cast<std::uint8_t>(pieces_[piece_][0]) & 1) != 0;
        pos_ = 1;
        continue;
      }
      std::string_view p = pieces_[piece_];
      const std::size_t width = wide ? 2 : 1;
      // Whole characters only: 5 bytes left of wide text give 2 characters, and the odd byte makes
      // n zero in the next round.
      const std::size_t n = std::min<std::size_t>(cch, (p.size() - pos_) / width);
      if (n == 0) return fail();  // half a character at a piece's end
      const auto* at = reinterpret_cast<const unsigned char*>(p.data() + pos_);
      if (wide) {
        append_utf16le(out, at, n);
      } else {
        for (std::size_t i = 0; i < n; ++i) append_utf8_cp(out, at[i]);  // Latin-1 low bytes
      }
      pos_ += n * width;
      cch -= static_cast<std::uint32_t>(n);
    }
  }

 private:
  // Moves on to the next piece that has an unread byte, passing empty ones; piece_ equal to
  // pieces_.size() means that the data is used up.
  void settle() {
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
      ++piece_;
      pos_ = 0;
    }
  }
  // A failure stays: later reads give 0 or do nothing, so a caller may read several fields and
  // check ok() once.
  void fail() { ok_ = false; }
  std::vector<std::string_view> pieces_;
  std::size_t piece_ = 0, pos_ = 0, end_ = 0;
  bool ok_ = true;
};

// XLUnicodeRichExtendedString (the shared table's strings and, without the
// rich and extended parts, the XLUnicodeString of LABEL and STRING).
bool read_unicode(Pieces& p, std::string& out) {
  // The counts of runs and extended bytes stand before the characters, but what they count stands
  // after them, hence the two skips at the end. Flags 0x0D (8 + 4 + 1) mean both counts and wide
  // characters; 2 runs and 10 extended bytes then skip 8 and 10. On failure, out may hold part of
  // the text.
  const std::uint16_t cch = p.u16v();
  const std::uint8_t flags = p.u8();
  std::uint16_t runs = 0;
  std::uint32_t ext = 0;
  if (flags & 0x08) runs = p.u16v();
  if (flags & 0x04) ext = p.u32v();
  p.chars(cch, flags & 0x01, out);
  p.skip(4ull * runs);
  p.skip(ext);
  return p.ok();
}

// The 8-bit strings of BIFF5 (and BIFF8's compressed ones as a fallback).
std::string bytes_text(std::string_view bytes, CodePage& cp) {
  std::string out;
  cp.append(out, bytes);
  return out;
}

}  // namespace

BookResult<XlsBook> xls_open(std::string stream) {
  XlsBook book;
  book.stream = std::move(stream);
  // Taken after the move, so that the view points into the book's own copy. No view goes into the
  // result: sheets keep offsets and names are copied.
  std::string_view s = book.stream;
  Record r;
  if (!record_at(s, 0, r) || r.type != kBof || r.data.size() < 4)
    return read_fail(ReadError::Kind::NotWorkbook, "no BIFF5 or BIFF8 globals");
  // Any version other than 0x0500 is read as BIFF8.
  book.biff8 = u16(r.data, 0) != 0x0500;
  std::vector<std::pair<std::string, std::uint32_t>> raw_names;  // BIFF5 names wait for the code page
  std::size_t pos = r.end;
  // The globals' own BOF is already counted; a nested one raises the depth, so its EOF does not
  // end the globals.
  int depth = 1;
  SheetListBound bound;
  while (depth > 0) {
    if (!record_at(s, pos, r)) return damaged("globals end early");
    switch (r.type) {
      case kBof: ++depth; break;
      case kEof: --depth; break;
      case kFilePass: return read_fail(ReadError::Kind::Encrypted, "workbook protected by a password");
      case kCodePage:
        if (r.data.size() >= 2) book.code_page = u16(r.data, 0);
        break;
      case kBoundSheet: {
        if (depth != 1 || r.data.size() < 8) break;
        const std::uint32_t offset = u32(r.data, 0);
        const std::uint8_t cch = static_cast<std::uint8_t>(r.data[6]);
        SheetRef ref;
        ref.offset = offset;
        if (book.biff8) {
          if (r.data.size() < 8) return damaged("sheet name");
          const bool wide = static_cast<std::uint8_t>(r.data[7]) & 1;
          // The name starts at byte 8, after the offset, two bytes not used here, the length and
          // the width flag. Five wide characters need 8 + 10 = 18 bytes.
          const std::size_t need = 8 + static_cast<std::size_t>(cch) * (wide ? 2 : 1);
          if (r.data.size() < need) return damaged("sheet name");
          const auto* at = reinterpret_cast<const unsigned char*>(r.data.data() + 8);
          if (wide) append_utf16le(ref.name, at, cch);
          else for (std::size_t i = 0; i < cch; ++i) append_utf8_cp(ref.name, at[i]);
          if (!bound.add(ref.name)) return read_fail(ReadError::Kind::TooLarge, "workbook lists too many sheets");
          book.sheets.push_back(std::move(ref));
        } else {
          if (r.data.size() < 7u + cch) return damaged("sheet name");
          // raw_names and book.sheets grow together here, one entry each, because the names are
          // matched to the sheets by index after the loop.
          raw_names.emplace_back(std::string(r.data.substr(7, cch)), offset);
          // Its UTF-8 takes at most three bytes a byte: counted as such.
          if (!bound.add_bytes(3u * cch))
            return read_fail(ReadError::Kind::TooLarge, "workbook lists too many sheets");
          book.sheets.push_back(std::move(ref));
        }
        break;
      }
      case kSst: {
        if (depth != 1 || !book.biff8) break;
        Pieces p(s, r);
        p.skip(8);  // total and unique counts: the data itself says where it ends
        while (p.ok() && !p.at_end()) {
          std::string str;
          if (!read_unicode(p, str)) break;  // a table cut short keeps what it holds
          book.strings.push(str);
          // Checked after each string, so a huge table is refused while it grows and not once it
          // is all in memory.
          if (book.strings.size() > kMaxSharedStrings || book.strings.text_bytes() > kMaxSharedTextBytes)
            return read_fail(ReadError::Kind::TooLarge, "shared strings");
        }
        // The CONTINUE records belong to the table, so the walk resumes after them, wherever the
        // reading stopped.
        pos = p.end();
        continue;
      }
      default: break;
    }
    pos = r.end;
  }
  book.strings.shrink_to_fit();
  if (!book.biff8) {
    CodePage cp(book.code_page);
    for (std::size_t i = 0; i < book.sheets.size(); ++i) book.sheets[i].name = bytes_text(raw_names[i].first, cp);
  }
  return book;
}

BookResult<Sheet> xls_sheet(const XlsBook& book, std::size_t index) {
  using K = SheetCell::Kind;
  std::string_view s = book.stream;
  Record r;
  // The offset is the file's own claim; it must lead to a whole BOF record.
  if (!record_at(s, book.sheets[index].offset, r) || r.type != kBof || r.data.size() < 4)
    return damaged("sheet has no beginning");
  const std::uint16_t kind = u16(r.data, 2);
  if (kind != 0x0010 && kind != 0x0040) return Sheet{};  // a chart or module: no cells

  CodePage cp(book.code_page);
  SheetBuilder builder;
  bool refused = false;
  // A refusal by the builder is remembered in refused, which ends the record loop; the error
  // itself is returned after it.
  auto add = [&](std::uint32_t row, std::uint32_t col, K k, double number, std::string text = {}) {
    if (!builder.add(row, col, k, number, std::move(text))) refused = true;
  };
  // A formula whose cached value is text names it in the STRING record after it.
  bool pending = false;
  std::uint16_t pending_row = 0, pending_col = 0;

  std::size_t pos = r.end;
  int depth = 1;
  while (depth > 0 && !refused) {
    if (!record_at(s, pos, r)) return damaged("sheet ends early");
    // Set before the switch as the default; text read through Pieces moves pos further, past its
    // CONTINUE records.
    pos = r.end;
    const std::string_view d = r.data;
    if (r.type == kBof) { ++depth; continue; }
    if (r.type == kEof) { --depth; continue; }
    if (depth != 1) continue;  // an embedded chart's records
    const bool cell_record = r.type == kNumber || r.type == kRk || r.type == kMulRk ||
                             r.type == kLabelSst || r.type == kLabel || r.type == kRString ||
                             r.type == kBoolErr || r.type == kFormula;
    if (cell_record) {
      // A STRING record belongs to the latest formula only, so any new cell record drops the wait.
      // Other records in between leave it standing.
      pending = false;
      // Row, column and format take 6 bytes. The check also keeps the subtraction in MULRK and the
      // substr(6) of labels within the data.
      if (d.size() < 6) return damaged("cell record");
    }
    switch (r.type) {
      case kNumber:
        if (d.size() < 14) return damaged("number record");
        add(u16(d, 0), u16(d, 2), K::Number, f64(d, 6));
        break;
      case kRk:
        if (d.size() < 10) return damaged("rk record");
        add(u16(d, 0), u16(d, 2), K::Number, rk_number(u32(d, 6)));
        break;
      case kMulRk: {
        const std::uint16_t row = u16(d, 0), first = u16(d, 2);
        // Row and first column take 4 bytes, each cell 6 (format, then RK value) and the last
        // column 2. Three cells make 24 bytes, n = 3, with the values at 6, 12 and 18.
        const std::size_t n = (d.size() - 6) / 6;
        for (std::size_t k = 0; k < n && !refused; ++k)
          add(row, first + static_cast<std::uint32_t>(k), K::Number, rk_number(u32(d, 4 + 6 * k + 2)));
        break;
      }
      case kLabelSst: {
        if (d.size() < 10) return damaged("labelsst record");
        const std::uint32_t i = u32(d, 6);
        // A shared table cut short keeps its first strings, so an index past them gives an error
        // cell and the sheet is still read.
        if (i < book.strings.size()) add(u16(d, 0), u16(d, 2), K::Text, 0, std::string(book.strings.at(i)));
        else add(u16(d, 0), u16(d, 2), K::Error, 0);
        break;
      }
      case kLabel:
      case kRString: {
        std::string text;
        if (book.biff8) {
          // The copy drops the 6-byte cell head from the data but keeps end, from which Pieces
          // looks for CONTINUE records.
          Record rest = r;
          rest.data = d.substr(6);
          Pieces p(s, rest);
          const std::uint16_t cch = p.u16v();
          const std::uint8_t flags = p.u8();
          p.chars(cch, flags & 1, text);
          if (!p.ok()) return damaged("label record");
          pos = p.end();
        } else {
          if (d.size() < 8) return damaged("label record");
          const std::uint16_t cch = u16(d, 6);
          if (d.size() < 8u + cch) return damaged("label record");
          text = bytes_text(d.substr(8, cch), cp);
        }
        add(u16(d, 0), u16(d, 2), K::Text, 0, std::move(text));
        break;
      }
      case kBoolErr:
        if (d.size() < 8) return damaged("boolerr record");
        // Byte 7 tells an error from a boolean, and byte 6 holds the value. The error's code is
        // not kept.
        if (d[7]) add(u16(d, 0), u16(d, 2), K::Error, 0);
        else add(u16(d, 0), u16(d, 2), K::Bool, d[6] ? 1 : 0);
        break;
      case kFormula: {
        if (d.size() < 14) return damaged("formula record");
        const std::uint16_t row = u16(d, 0), col = u16(d, 2);
        // The 8 bytes from offset 6 are a double unless the top two are both 0xFF. Then byte 6
        // gives the kind and byte 8 a boolean's value: 01 00 01 00 00 00 FF FF is true.
        if (static_cast<std::uint8_t>(d[12]) == 0xFF && static_cast<std::uint8_t>(d[13]) == 0xFF) {
          switch (d[6]) {
            // No cell is added yet; the STRING record supplies the text, and without one the cell
            // stays out. Kind 3 is empty text and waits for nothing.
            case 0: pending = true; pending_row = row; pending_col = col; break;
            case 1: add(row, col, K::Bool, d[8] ? 1 : 0); break;
            case 2: add(row, col, K::Error, 0); break;
            case 3: add(row, col, K::Text, 0, std::string()); break;
            default: add(row, col, K::Error, 0); break;
          }
        } else {
          add(row, col, K::Number, f64(d, 6));
        }
        break;
      }
      case kString: {
        if (!pending) break;
        pending = false;
        std::string text;
        if (book.biff8) {
          Pieces p(s, r);
          const std::uint16_t cch = p.u16v();
          const std::uint8_t flags = p.u8();
          p.chars(cch, flags & 1, text);
          if (!p.ok()) return damaged("string record");
          pos = p.end();
        } else {
          if (d.size() < 2) return damaged("string record");
          const std::uint16_t cch = u16(d, 0);
          if (d.size() < 2u + cch) return damaged("string record");
          text = bytes_text(d.substr(2, cch), cp);
        }
        add(pending_row, pending_col, K::Text, 0, std::move(text));
        break;
      }
      default: break;
    }
  }
  // Checked after the loop too, since the refusal may come from the last cell read.
  if (refused) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  return std::move(builder).finish();
}
