/*
 * Reads content.xml in one pass of parser callbacks, either to list the outermost tables or to
 * collect the cells of one of them. The callbacks gather a cell, end_cell copies it across its
 * column repeats into row_cells, and the end of the row copies that row down into the
 * SheetBuilder. The handler stops the parser once the wanted table closes or a limit is passed, so
 * a failed feed is not by itself an error, and the handler's flags are looked at first. The
 * handler's parser pointer must be set before the first feed.
 */
#include "import/workbook/ods.h"

#include <charconv>

#include "import/workbook/iso_date.h"
#include "import/workbook/limits.h"
#include "import/workbook/sheet_ref.h"
#include "import/workbook/text.h"
#include "import/workbook/xml.h"

namespace {

constexpr std::string_view kContent = "content.xml";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kCalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
// Repeat counts are clamped here: far past any sheet the limit admits, and
// small enough that sums of them cannot overflow.
constexpr std::uint64_t kRepeatCap = 1ull << 40;

// An absent, malformed or zero count means 1; a number too large for 64 bits becomes the cap
// rather than an error.
std::uint64_t repeat_of(std::string_view s) {
  std::uint64_t n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec == std::errc::result_out_of_range) return kRepeatCap;
  if (r.ec != std::errc() || n == 0) return 1;
  return n < kRepeatCap ? n : kRepeatCap;
}

struct OdsHandler : XmlHandler {
  // Names only (target == npos), or the cells of one table.
  static constexpr std::size_t kNames = static_cast<std::size_t>(-1);
  std::size_t target = kNames;
  std::vector<std::string> names;
  SheetListBound bound;
  XmlParser* parser = nullptr;

  SheetBuilder builder;
  bool refused = false;
  bool done = false;

  int table_depth = 0;
  // Counts closed outermost tables only, so it agrees with the positions in the list of names.
  std::size_t table_index = 0;
  bool active = false;  // inside the wanted table, at its own level

  std::uint64_t row = 0, row_repeat = 1, col = 0;
  bool in_row = false;
  std::vector<SheetCell> row_cells;  // one instance of the current row
  std::uint64_t row_text_bytes = 0;

  bool in_cell = false;
  std::uint64_t cell_repeat = 1;
  SheetCell::Kind kind = SheetCell::Kind::Text;
  bool has_value = false;
  double number = 0;
  std::string content;  // the cell's text
  bool text_from_attr = false;
  // cell_child_depth counts the open elements inside the cell, p_depth those from the current
  // paragraph inwards, and skip_depth those from an annotation or note inwards. p_depth stands
  // still while skip_depth is above zero.
  int p_depth = 0, paragraphs = 0, skip_depth = 0, cell_child_depth = 0;

  // done is set as well, so that a callback still delivered after the stop changes nothing.
  void refuse() {
    refused = true;
    done = true;
    parser->stop();
  }

  void start(std::string_view local, const XmlAttrs& a) override {
    if (done) return;
    if (local == "table") {
      if (table_depth++ == 0) {
        if (target == kNames) {
          if (!bound.add(a.get("name"))) return refuse();
          names.emplace_back(a.get("name"));
        }
        // While names are listed, target is npos, which table_index does not reach, so no cells
        // are gathered.
        active = table_index == target;
        row = 0;
      } else {
        active = false;  // a table inside a cell is no part of the sheet
      }
      return;
    }
    if (!active) return;
    if (in_cell) {
      ++cell_child_depth;
      // Skipping is tested before paragraphs because a note can sit inside a paragraph and hold
      // paragraphs of its own; end undoes the counters in the same order. A note with one
      // paragraph, inside a paragraph, takes skip_depth to 2 and back while p_depth stays 1.
      if (skip_depth || local == "annotation" || local == "note") {
        ++skip_depth;
      } else if (p_depth) {
        ++p_depth;
        if (local == "s") {
          // A run of spaces as long as the attribute says, but no longer
          // than a cell's text may be.
          std::uint64_t n = a.has("c") ? repeat_of(a.get("c")) : 1;
          if (!text_from_attr) cell_text_append(content, n, ' ');
        } else if (local == "tab") {
          if (!text_from_attr) cell_text_append(content, 1, '\t');
        } else if (local == "line-break") {
          if (!text_from_attr) cell_text_append(content, 1, '\n');
        }
      } else if (cell_child_depth == 1 && (local == "p" || local == "h")) {
        p_depth = 1;
        // The newline goes before the second and later paragraphs, so "a" and "b" are joined by
        // one newline and none trails.
        if (paragraphs++ && !text_from_attr) cell_text_append(content, 1, '\n');
      }
      return;
    }
    if (local == "table-row") {
      in_row = true;
      row_repeat = repeat_of(a.get("number-rows-repeated"));
      col = 0;
      row_cells.clear();
      row_text_bytes = 0;
    } else if (in_row && (local == "table-cell" || local == "covered-table-cell")) {
      in_cell = true;
      cell_repeat = repeat_of(a.get("number-columns-repeated"));
      start_cell(a);
    }
  }

  void start_cell(const XmlAttrs& a) {
    using K = SheetCell::Kind;
    has_value = false;
    number = 0;
    content.clear();
    text_from_attr = false;
    p_depth = paragraphs = skip_depth = cell_child_depth = 0;
    // Asked for by namespace, since the calcext attribute read below has the same local name.
    std::string_view type = a.get(kOfficeNs, "value-type");
    // A cell without a value type adds nothing to the row but still moves col on in end_cell.
    if (type.empty()) return;
    has_value = true;
    if (a.get(kCalcExtNs, "value-type") == "error") {
      kind = K::Error;  // a formula's error: its text is no value
    } else if (type == "float" || type == "percentage" || type == "currency") {
      std::string_view v = a.get(kOfficeNs, "value");
      auto r = std::from_chars(v.data(), v.data() + v.size(), number);
      // The whole attribute must be a number; an absent one, or one such as "12x", makes an Error
      // cell.
      kind = (r.ec == std::errc() && r.ptr == v.data() + v.size() && !v.empty()) ? K::Number : K::Error;
    } else if (type == "date") {
      auto serial = iso_date_serial(a.get(kOfficeNs, "date-value"));
      // A date that iso_date_serial rejects becomes IsoTime with number 0, and its paragraphs are
      // still collected as text.
      kind = serial ? K::Number : K::IsoTime;
      number = serial.value_or(0);
    } else if (type == "time") {
      kind = K::IsoTime;
    } else if (type == "boolean") {
      std::string_view v = a.get(kOfficeNs, "boolean-value");
      kind = K::Bool;
      number = (v == "true" || v == "1") ? 1 : 0;
    } else if (type == "string") {
      kind = K::Text;
      // Present even when empty: an absent attribute gives a null view.
      if (std::string_view v = a.get(kOfficeNs, "string-value"); v.data()) {
        cell_text_append(content, v);
        text_from_attr = true;
      }
    } else {
      has_value = false;
    }
  }

  void end(std::string_view local) override {
    if (done) return;
    if (local == "table") {
      if (table_depth > 0 && --table_depth == 0) {
        if (active) {
          done = true;
          parser->stop();
        }
        active = false;
        ++table_index;
      } else if (table_depth == 1) {
        // Back at the outer table's own level. Tags inside the nested table returned before
        // touching the cell counters, so the enclosing cell goes on where it was.
        active = table_index == target;
      }
      return;
    }
    if (!active) return;
    if (in_cell) {
      if (cell_child_depth > 0) {
        --cell_child_depth;
        if (skip_depth) --skip_depth;
        else if (p_depth) --p_depth;
        return;
      }
      if (local == "table-cell" || local == "covered-table-cell") {
        in_cell = false;
        end_cell();
      }
      return;
    }
    if (local == "table-row" && in_row) {
      in_row = false;
      // An empty row skips the loop whatever its repeat count, so a million blank rows cost one
      // addition. For a row with cells, builder.add ends a huge repeat by refusing. Row 4 repeated
      // 3 times fills rows 4, 5 and 6 and leaves row at 7.
      for (std::uint64_t r = 0; r < row_repeat && !row_cells.empty(); ++r) {
        for (const SheetCell& c : row_cells) {
          if (!builder.add(row + r, c.col, c.kind, c.number, c.text)) return refuse();
        }
      }
      row += row_repeat;
      if (row > kRepeatCap) row = kRepeatCap;
    }
  }

  void end_cell() {
    if (has_value) {
      // Cut before it is repeated: every copy counts towards the sheet's texts.
      cell_text_cut(content);
      const std::uint64_t shown = shown_bytes(content);
      // The limits are tested for each copy before it is stored, so a huge repeat ends in refuse
      // instead of filling memory, and col + k fits the 32-bit column. At col 2 a repeat of 3
      // fills columns 2, 3 and 4, and col becomes 5.
      for (std::uint64_t k = 0; k < cell_repeat; ++k) {
        row_text_bytes += shown;
        if (col + k >= kMaxSheetCells || row_cells.size() >= kMaxSheetCells || row_text_bytes > kMaxSheetTextBytes)
          return refuse();
        SheetCell c;
        c.col = static_cast<std::uint32_t>(col + k);
        c.kind = kind;
        c.number = number;
        c.text = content;
        row_cells.push_back(std::move(c));
      }
    }
    col += cell_repeat;
    if (col > kRepeatCap) col = kRepeatCap;
  }

  void text(std::string_view data) override {
    // Text counts only within a paragraph, so white space between the cell's tags is dropped, and
    // so are the paragraphs when string-value already gave the text.
    if (done || !active || !in_cell || !p_depth || skip_depth || text_from_attr) return;
    cell_text_append(content, data);
  }
};

BookResult<Sheet> finish(OdsHandler& h, bool parsed, const std::string& why) {
  // refused comes first because refuse also sets done. A parse that failed with done set is the
  // deliberate stop; one that reached the end without it met no table at the wanted index.
  if (h.refused) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  if (!parsed && !h.done) return damaged("content: " + why);
  if (!h.done) return read_fail(ReadError::Kind::NoSheet, "no such table");
  return std::move(h.builder).finish();
}

// Archive errors come back in the result, while ok carries the parser's outcome, which the caller
// must weigh against the handler's flags.
BookResult<void> stream_content(const ZipArchive& zip, OdsHandler& h, XmlParser& p, bool& ok) {
  ok = true;
  auto streamed = zip.stream(kContent, [&](std::string_view piece) {
    ok = p.feed(piece, false);
    return ok;
  });
  if (!streamed) return std::unexpected(streamed.error());
  // The empty last feed marks the end of the input, which lets the parser notice a document cut
  // off midway.
  if (ok) ok = p.feed({}, true);
  (void)h;
  return {};
}

}  // namespace

BookResult<std::vector<std::string>> ods_parse_names(std::string_view content) {
  OdsHandler h;
  XmlParser p(h);
  h.parser = &p;
  const bool ok = p.feed(content, true);
  // Tested before ok, since a refusal stops the parser and could otherwise be reported as damage.
  if (h.refused) return read_fail(ReadError::Kind::TooLarge, "too many tables");
  if (!ok) return damaged("content: " + p.error());
  return std::move(h.names);
}

BookResult<Sheet> ods_parse_sheet(std::string_view content, std::size_t index) {
  OdsHandler h;
  h.target = index;
  XmlParser p(h);
  h.parser = &p;
  bool ok = p.feed(content, true);
  return finish(h, ok, p.error());
}

BookResult<std::vector<std::string>> ods_open(const ZipArchive& zip) {
  OdsHandler h;
  XmlParser p(h);
  h.parser = &p;
  bool ok = true;
  auto s = stream_content(zip, h, p, ok);
  if (!s) {
    // NoSheet from the archive means here that the part itself is missing, so the file counts as
    // damaged.
    if (s.error().kind == ReadError::Kind::NoSheet) return damaged("no content.xml");
    return std::unexpected(s.error());
  }
  if (h.refused) return read_fail(ReadError::Kind::TooLarge, "too many tables");
  if (!ok) return damaged("content: " + p.error());
  return std::move(h.names);
}

BookResult<Sheet> ods_sheet(const ZipArchive& zip, std::size_t index) {
  OdsHandler h;
  h.target = index;
  XmlParser p(h);
  h.parser = &p;
  bool ok = true;
  auto s = stream_content(zip, h, p, ok);
  if (!s) return std::unexpected(s.error());
  return finish(h, ok, p.error());
}
