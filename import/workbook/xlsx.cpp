/*
 * Reads the XML parts of a workbook package through event handlers that track which element they
 * are in and collect strings, sheet references or cells. Text can arrive in several calls, so it
 * is gathered first and interpreted at the closing tag. The string and cell handlers point back to
 * their parser to stop it early, and that pointer must be set before the first feed. Opening a
 * book loads the shared strings, which the cells of a sheet then look up by index.
 */
#include "import/workbook/xlsx.h"

#include <charconv>

#include "import/workbook/iso_date.h"
#include "import/workbook/limits.h"
#include "import/workbook/opc.h"
#include "import/workbook/text.h"
#include "import/workbook/xml.h"

namespace {

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The whole
// text must be used up: "1.5x" fails, though out may already hold 1.5.
bool parse_double(std::string_view s, double& out) {
  s = trim_ascii(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool parse_uint(std::string_view s, std::uint64_t& out) {
  s = trim_ascii(s);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// "AB12" → zero-based column 27 and row 11; either part may be missing
// ("AB" or "12"), the other is then left as it was.
bool parse_ref(std::string_view ref, std::uint64_t& col, bool& has_col, std::uint64_t& row,
               bool& has_row) {
  std::size_t i = 0;
  std::uint64_t c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    // Letters count from 1, so that A and AA differ: AB is 1 * 26 + 2 = 28, and column 27 after
    // the subtraction below.
    c = c * 26 + static_cast<std::uint64_t>(ref[i] - 'A' + 1);
    // The bound is tested at each letter, so the product stays far below 64 bits however long the
    // text is.
    if (c > (1ull << 40)) return false;
    ++i;
  }
  has_col = i > 0;
  std::uint64_t r = 0;
  std::size_t j = i;
  while (j < ref.size() && ref[j] >= '0' && ref[j] <= '9') {
    r = r * 10 + static_cast<std::uint64_t>(ref[j] - '0');
    if (r > (1ull << 40)) return false;
    ++j;
  }
  // Left-over characters refuse the reference, as in "A1:B2" or "$A$1". col and row are written
  // only after the last check, so a refusal leaves the caller's values.
  if (j != ref.size()) return false;
  has_row = j > i;
  if (has_row && r == 0) return false;
  if (has_col) col = c - 1;
  if (has_row) row = r - 1;
  return true;
}

// Joins the text of one string item and pushes it at the item's end: runs "ab" and "cd" with a
// phonetic "x" give "abcd". out must be set before the first feed.
struct StringsHandler : XmlHandler {
  StringTable* out;
  std::string current;
  int in_si = 0, in_t = 0, in_phonetic = 0;
  bool too_large = false;
  XmlParser* parser = nullptr;

  void start(std::string_view local, const XmlAttrs&) override {
    if (local == "si") {
      in_si = 1;
      current.clear();
    } else if (in_si && local == "rPh") {
      ++in_phonetic;
    } else if (in_si && local == "t") {
      ++in_t;
    }
  }
  void end(std::string_view local) override {
    if (local == "si" && in_si) {
      in_si = 0;
      // Done on the joined text, since the parser may split an escape between two text calls.
      unescape_ooxml(current);
      out->push(current);
      if (out->size() > kMaxSharedStrings || out->text_bytes() > kMaxSharedTextBytes) {
        too_large = true;
        // Stopping makes feed return false just as an error would, so the callers test too_large
        // first.
        parser->stop();
      }
    } else if (in_si && local == "rPh") {
      if (in_phonetic) --in_phonetic;
    } else if (in_si && local == "t") {
      if (in_t) --in_t;
    }
  }
  void text(std::string_view data) override {
    // _xHHHH_ escapes shorten a text: more than a cell's bytes are kept
    // while collecting, and the table cuts what is left.
    if (in_si && in_t && !in_phonetic && current.size() < kMaxEscapedCellBytes) current.append(data);
  }
};

struct WorkbookHandler : XmlHandler {
  std::vector<SheetRef> sheets;
  std::vector<std::string> ids;
  int in_sheets = 0;
  SheetListBound bound;
  bool too_large = false;
  void start(std::string_view local, const XmlAttrs& a) override {
    if (too_large) return;
    if (local == "sheets") {
      ++in_sheets;
    } else if (in_sheets && local == "sheet") {
      if (!bound.add(a.get("name"))) {
        too_large = true;
        return;
      }
      SheetRef s;
      s.name = a.get("name");
      // The relationship id's attribute is r:id under any prefix.
      s.part = a.get("id");
      sheets.push_back(std::move(s));
    }
  }
  void end(std::string_view local) override {
    if (local == "sheets" && in_sheets) --in_sheets;
  }
  void text(std::string_view) override {}
};

// The cells of one worksheet part, in document order.
struct SheetHandler : XmlHandler {
  const StringTable* strings;
  SheetBuilder builder;
  XmlParser* parser = nullptr;
  // refused marks a sheet over the limit; done marks that later events no longer matter, after a
  // refusal or at the end of the cells.
  bool refused = false;
  bool done = false;

  std::uint64_t row = 0;        // current row (zero-based)
  bool any_row = false;
  std::uint64_t next_col = 0;   // column of a cell without a reference
  int in_data = 0;

  bool in_cell = false;
  std::uint64_t cell_col = 0, cell_row = 0;
  std::string type;
  std::string value;
  bool has_value = false;
  bool in_v = false;
  int in_is = 0, in_t = 0, in_phonetic = 0;
  std::string inline_text;
  bool has_inline = false;

  void start(std::string_view local, const XmlAttrs& a) override {
    if (done) return;
    if (local == "sheetData") {
      ++in_data;
      return;
    }
    if (!in_data) return;
    if (local == "row" && !in_cell) {
      std::uint64_t r = 0;
      // A row without a usable number follows the one before it, and the first is row 0: rows with
      // no number, 5 and no number again become 0, 4 and 5.
      if (parse_uint(a.get("r"), r) && r > 0) row = r - 1;
      else if (any_row) ++row;
      any_row = true;
      next_col = 0;
    } else if (local == "c") {
      in_cell = true;
      // These defaults stand when the reference is missing or refused. A row given in the
      // reference applies to that cell alone; the current row stays as the row element set it.
      std::uint64_t col = next_col, rr = row;
      bool has_col = false, has_row = false;
      std::string_view ref = a.get("r");
      if (!ref.empty() && parse_ref(ref, col, has_col, rr, has_row)) {
        if (!has_col) col = next_col;
        if (!has_row) rr = row;
      }
      cell_col = col;
      cell_row = rr;
      next_col = col + 1;
      // Copied because the attribute text lasts only for this call, while the type is needed at
      // the cell's end.
      type = a.get("t");
      value.clear();
      has_value = false;
      inline_text.clear();
      has_inline = false;
      in_v = false;
      in_is = in_t = in_phonetic = 0;
    } else if (in_cell) {
      if (local == "v") {
        in_v = true;
        has_value = true;
      } else if (local == "is") {
        ++in_is;
        has_inline = true;
      } else if (in_is && local == "rPh") {
        ++in_phonetic;
      } else if (in_is && local == "t") {
        ++in_t;
      }
    }
  }

  void end(std::string_view local) override {
    if (done) return;
    if (local == "sheetData") {
      if (in_data) --in_data;
      done = true;  // nothing after the cells matters
      parser->stop();
      return;
    }
    if (!in_cell) return;
    if (local == "v") {
      in_v = false;
    } else if (local == "is") {
      if (in_is) --in_is;
    } else if (local == "rPh") {
      if (in_phonetic) --in_phonetic;
    } else if (local == "t") {
      if (in_t) --in_t;
    } else if (local == "c") {
      in_cell = false;
      finish_cell();
    }
  }

  void text(std::string_view data) override {
    if (done || !in_cell) return;
    // Collected to a bound (as the shared strings are), cut when added.
    if (in_v && value.size() < kMaxEscapedCellBytes) value.append(data);
    else if (in_is && in_t && !in_phonetic && inline_text.size() < kMaxEscapedCellBytes) inline_text.append(data);
  }

  void refuse() {
    // done is set before stopping because Expat may still deliver a pending event after a stop,
    // and start, end and text drop it by this flag.
    refused = true;
    done = true;
    parser->stop();
  }

  void add(SheetCell::Kind kind, double number, std::string text = {}) {
    if (!builder.add(cell_row, cell_col, kind, number, std::move(text))) refuse();
  }

  // Runs at the cell's end, when the type and the collected text are known. A missing or unknown
  // type is read as a number.
  void finish_cell() {
    using K = SheetCell::Kind;
    if (type == "inlineStr") {
      // Inline text wins over a v value; with neither there is no cell.
      if (!has_inline && !has_value) return;
      std::string t = has_inline ? inline_text : value;
      unescape_ooxml(t);
      add(K::Text, 0, std::move(t));
      return;
    }
    if (!has_value) return;  // a styled cell without content
    if (type == "s") {
      std::uint64_t i = 0;
      if (parse_uint(value, i) && i < strings->size()) add(K::Text, 0, std::string(strings->at(i)));
      else add(K::Error, 0);  // a reference past the table: no usable text
    } else if (type == "str") {
      unescape_ooxml(value);
      add(K::Text, 0, std::move(value));
    } else if (type == "b") {
      std::string_view v = trim_ascii(value);
      add(K::Bool, v == "1" || v == "true" ? 1 : 0);
    } else if (type == "e") {
      add(K::Error, 0);
    } else if (type == "d") {
      if (auto serial = iso_date_serial(trim_ascii(value))) add(K::Number, *serial);
      else add(K::IsoTime, 0);
    } else {
      // An empty v element still sets has_value, so it ends here as an error cell and not as a
      // missing one.
      double x = 0;
      if (parse_double(value, x)) add(K::Number, x);
      else add(K::Error, 0);
    }
  }
};

BookResult<Sheet> finish_sheet(SheetHandler& h, bool parsed, const std::string& why) {
  // A refusal also stops the parser, so it is tested before parsed. The stop at the end of
  // sheetData leaves parsed false as well, and h.done keeps that from being reported as damage.
  if (h.refused) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  if (!parsed && !h.done) return damaged("worksheet: " + why);
  return std::move(h.builder).finish();
}

}  // namespace

BookResult<void> xlsx_parse_strings(std::string_view xml, StringTable& out) {
  StringsHandler h;
  h.out = &out;
  XmlParser p(h);
  h.parser = &p;
  bool ok = p.feed(xml, true);
  if (h.too_large) return read_fail(ReadError::Kind::TooLarge, "shared strings");
  if (!ok) return damaged("shared strings: " + p.error());
  return {};
}

BookResult<std::vector<SheetRef>> xlsx_parse_workbook(std::string_view xml) {
  WorkbookHandler h;
  std::string why;
  if (!parse_xml(xml, h, &why)) return damaged("workbook: " + why);
  if (h.too_large) return read_fail(ReadError::Kind::TooLarge, "workbook lists too many sheets");
  return std::move(h.sheets);
}

BookResult<Sheet> xlsx_parse_sheet(std::string_view xml, const StringTable& strings) {
  SheetHandler h;
  h.strings = &strings;
  XmlParser p(h);
  h.parser = &p;
  bool ok = p.feed(xml, true);
  return finish_sheet(h, ok, p.error());
}

BookResult<XlsxBook> xlsx_open(const ZipArchive& zip, std::string_view workbook_part) {
  auto xml = zip.read(workbook_part);
  if (!xml) {
    if (xml.error().kind == ReadError::Kind::NoSheet) return damaged("no workbook part");
    return std::unexpected(xml.error());
  }
  auto sheets = xlsx_parse_workbook(*xml);
  if (!sheets) return std::unexpected(sheets.error());
  auto rels = read_relationships(zip, workbook_part);
  if (!rels) return std::unexpected(rels.error());

  XlsxBook book;
  for (SheetRef& s : *sheets) {
    std::string id = std::move(s.part);
    // An id without a relationship leaves part empty; the sheet stays in the list so that the
    // indexes hold, and only reading it fails.
    s.part.clear();
    for (const Relationship& r : *rels)
      if (r.id == id) s.part = r.target;
    book.sheets.push_back(std::move(s));
  }
  // If several relationships match, the last one's target is used. Without that part the table
  // stays empty and shared-string cells become errors.
  std::string strings_part;
  for (const Relationship& r : *rels)
    if (relationship_is(r, "sharedStrings")) strings_part = r.target;
  if (!strings_part.empty() && zip.has(strings_part)) {
    // Streamed: the table's XML never sits in memory whole.
    StringsHandler h;
    h.out = &book.strings;
    XmlParser p(h);
    h.parser = &p;
    bool ok = true;
    auto streamed = zip.stream(strings_part, [&](std::string_view piece) {
      ok = p.feed(piece, false);
      return ok;
    });
    if (!streamed) return std::unexpected(streamed.error());
    // The empty last piece tells the parser that the document ends, so an element left open is
    // noticed.
    if (ok) ok = p.feed({}, true);
    if (h.too_large) return read_fail(ReadError::Kind::TooLarge, "shared strings");
    if (!ok) return damaged("shared strings: " + p.error());
    book.strings.shrink_to_fit();
  }
  return book;
}

BookResult<Sheet> xlsx_sheet(const ZipArchive& zip, const XlsxBook& book, std::size_t index) {
  const SheetRef& ref = book.sheets[index];
  if (ref.part.empty()) return damaged("sheet without a part");
  SheetHandler h;
  h.strings = &book.strings;
  XmlParser p(h);
  h.parser = &p;
  bool ok = true;
  auto streamed = zip.stream(ref.part, [&](std::string_view piece) {
    ok = p.feed(piece, false);
    return ok;
  });
  if (!streamed) return std::unexpected(streamed.error());
  // Once sheetData has ended the parser is stopped and ok is false, so the final piece is skipped
  // and finish_sheet goes by h.done.
  if (ok) ok = p.feed({}, true);
  return finish_sheet(h, ok, p.error());
}
