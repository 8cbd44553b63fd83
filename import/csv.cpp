#include "import/csv.h"

#include <string>

#include "import/unicode.h"
#include "import/workbook/limits.h"
#include "import/workbook/text.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"

namespace {

constexpr std::string_view kNotUtf8WithMark = "الملف مش UTF-8";
constexpr std::string_view kNotUtf8 = "الملف مش UTF-8. احفظه من Excel كـ \"CSV UTF-8\".";
constexpr std::string_view kNotUtf16 = "الملف مش مفهوم";
constexpr std::string_view kTooManyCells = "الملف كبير أوي: فيه أكتر من 2000000 خانة";

// Strict UTF-16 in the given byte order; an odd last byte is ignored.
bool decode_utf16(std::string_view bytes, bool big_endian, std::string& out) {
  out.reserve(bytes.size() + bytes.size() / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    unsigned char a = static_cast<unsigned char>(bytes[i]);
    unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  const std::size_t n = bytes.size() / 2 * 2;
  for (std::size_t i = 0; i < n; i += 2) {
    char32_t u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 2 >= n) return false;
      char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    append_utf8(out, u);
  }
  return true;
}

// The text of the file: a view of its own bytes when they are UTF-8 (after
// the mark, if any), else the UTF-16 decoded into `decoded`.
Result<std::string_view> decode(std::string_view bytes, std::string& decoded) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    if (!utf8_valid(bytes)) return invalid(kNotUtf8WithMark);
    return bytes;
  }
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFE\xFF" || bytes.substr(0, 2) == "\xFF\xFE")) {
    const bool big_endian = bytes[0] == '\xFE';
    if (!decode_utf16(bytes.substr(2), big_endian, decoded)) return invalid(kNotUtf16);
    return std::string_view(decoded);
  }
  if (!utf8_valid(bytes)) return invalid(kNotUtf8);
  return bytes;
}

// The highest count among the first five lines wins; a tie goes to the later
// of semicolon, tab, comma, and no candidate at all gives the comma.
char guess_separator(std::string_view text) {
  std::size_t end = 0;
  for (int line = 0; line < 5 && end < text.size(); ++line) {
    std::size_t lf = text.find('\n', end);
    end = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  // The sample joins the lines with line feeds; a carriage return before a
  // line feed is no part of a line, and neither matters to the counts.
  std::string_view sample = text.substr(0, end);
  std::size_t counts[3] = {0, 0, 0};
  const char candidates[3] = {';', '\t', ','};
  for (char c : sample)
    for (int k = 0; k < 3; ++k)
      if (c == candidates[k]) ++counts[k];
  char best = ';';
  std::size_t best_count = counts[0];
  for (int k = 1; k < 3; ++k) {
    if (counts[k] >= best_count) {
      best = candidates[k];
      best_count = counts[k];
    }
  }
  return best;
}

// A field is collected to a cell's bytes at most and cut as a cell's text
// is (what lies further is cut in any case).
Cell field_cell(std::string& field) {
  cell_text_cut(field);
  Cell c = trim_view(field).empty() ? Cell{} : text_cell(std::move(field));
  field.clear();
  return c;
}

}  // namespace

Result<Grid> read_csv(std::string_view bytes) {
  std::string decoded;
  const std::string_view text = TRY(decode(bytes, decoded));
  const char sep = guess_separator(text);
  // The specials are ASCII, so walking the valid UTF-8 byte by byte meets
  // them exactly where a walk by characters would.
  Grid rows;
  GridRow row;
  std::string field;
  std::size_t cells = 0;
  std::uint64_t text_bytes = 0;
  bool quoted = false;
  auto finish_field = [&] {
    row.push_back(field_cell(field));
    text_bytes += shown_bytes(row.back().text);
    ++cells;
  };
  auto finish_row = [&] {
    rows.push_back(std::move(row));
    row = GridRow{};
  };
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        if (field.size() < kMaxCellBytes) field += c;
        continue;
      }
      if (i + 1 < n && text[i + 1] == '"') {
        if (field.size() < kMaxCellBytes) field += '"';
        ++i;
        continue;
      }
      quoted = false;
      continue;  // the next character is read outside the quotes
    }
    if (c == '"') {
      quoted = true;
    } else if (c == sep) {
      finish_field();
    } else if (c == '\n') {
      finish_field();
      finish_row();
    } else if (c != '\r') {
      if (field.size() < kMaxCellBytes) field += c;
    }
    if (cells > kMaxCsvCells) return invalid(kTooManyCells);
    if (text_bytes > kMaxSheetTextBytes) return invalid(kCsvTooLargeText);
  }
  if (!field.empty() || !row.empty()) {
    finish_field();
    finish_row();
  }
  if (cells > kMaxCsvCells) return invalid(kTooManyCells);
  if (text_bytes > kMaxSheetTextBytes) return invalid(kCsvTooLargeText);
  return rows;
}
