#pragma once
// A customer, supplier or item list brought in from one sheet or CSV file:
// the heading row found by itself among the first ten rows, the columns it
// recognises mapped onto the program's fields, every row checked against the
// file and the books, and the clean rows inserted in one transaction through
// the ledger's ordinary master-data inserts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/cell.h"
#include "ledger/core/error.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

enum class ListKind { customers, suppliers, items };

// The kind as an argument: "customers", "suppliers" or "items".
template <>
struct ChoiceDef<ListKind> {
  static constexpr std::array<std::string_view, 3> names{"customers", "suppliers", "items"};
};

// The fields a list may fill, in the order a kind looks for them.
enum class ListField { name, phone, address, credit_limit, unit, sale_price, reorder };

// customers: name, phone, address, credit limit; suppliers: name, phone,
// address; items: name, unit, sale price, reorder level.
std::vector<ListField> list_fields(ListKind kind);

// The preview's column label of a field ("الاسم", "التليفون", …), which is
// also the label a row problem names a number field by.
std::string_view list_field_label(ListField field);

// A field and the zero-based column it was found in.
struct ListColumn {
  ListField field;
  std::size_t index;
};

// One data row after the checks.
struct ListRow {
  std::string name;                    // trimmed; empty when missing
  std::string unit;                    // "قطعة" when empty or missing
  std::vector<std::string> values;     // the text of each detected column, as shown
  std::optional<std::string> phone;    // absent when empty
  std::optional<std::string> address;  // absent when empty
  std::optional<std::string> error;    // the row's problems joined by "، "; absent when none
  std::uint64_t row = 0;               // 1-based grid position (a sheet's row number)
  std::int64_t credit_limit = 0;       // hundredths
  std::int64_t sale_price = 0;         // hundredths
  std::int64_t reorder_milli = 0;      // thousandths
};

inline constexpr std::string_view kNoNameColumnText =
    "مالقيتش عمود الاسم. أول صف لازم يكون فيه عناوين زي: الاسم، التليفون، العنوان (أو الوحدة والسعر للأصناف).";

// The heading row (a zero-based grid index) and the columns it names.
struct ListHeading {
  std::size_t row = 0;
  std::vector<ListColumn> columns;  // in the kind's field order
};

// The heading row is the first of the grid's first ten rows in which a cell
// matches a synonym of the name field (names compared by normalize_name);
// each field takes the leftmost cell that matches one of its synonyms.
// Fails with kNoNameColumnText.
Result<ListHeading> list_heading(ListKind kind, const Grid& grid);

// Every row below the heading is checked: its numbers (list_number), then
// its name against the names already in the books ("موجود بالفعل في
// البرنامج") and those earlier in the file ("متكرر في الملف"), or "الاسم
// فاضي"; rows empty in every detected column are left out. Reads the books,
// writes nothing. One row at a time, for a grid of any length the readers
// give (at most kMaxSheetCells rows): each checked row goes to `visit` in
// grid order and is dropped after it, and the names met earlier in the file
// are kept as hashes of their keys with the row that held them, not as
// texts. A failure of `visit` ends the walk with it; a database error
// reading the names in the books, with its text.
Status list_check_rows(Conn& c, ListKind kind, const Grid& grid, const ListHeading& heading,
                       const std::function<Status(ListRow&)>& visit);

// One money or quantity field of grid row `row` in hundredths: 0 when the
// field has no column or the cell is empty; a text that is no number, or a
// number that is not finite, adds `<label>: "<text>" مش رقم` to `problems`, a
// negative one "<label> سالب", and gives 0; any other value × 100, rounded
// half away from zero and held within the signed 64-bit range.
std::int64_t list_number(const std::vector<ListColumn>& columns, const Grid& grid, std::size_t row, ListField field,
                         std::vector<std::string>& problems);

// The preview's answer of one sheet or file may take at most this many
// bytes: its rows repeat each cell's text, write a number as all its digits
// and add each row's problems, so a sheet within its own limits can still
// make an answer of a gigabyte. Past it the sheet is too large.
inline constexpr std::size_t kMaxListPreviewBytes = 144u << 20;

// Inserts every row without a problem, in grid order, each as soon as it is
// checked (list_check_rows; no rows held), in one transaction (items with
// item_create, customers and suppliers with party_create, a supplier's
// credit limit always 0) and gives their number. Fails as list_heading and
// list_check_rows do; the first insert the ledger refuses rolls everything
// back and fails with "الصف <row> (<name>): <its text>"; a failed commit
// leaves nothing either.
Result<std::int64_t> list_apply_rows(Conn& c, ListKind kind, const Grid& grid);
