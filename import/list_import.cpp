/*
 * Takes a customer, supplier or item list from a grid into the books in one walk. list_heading
 * finds the heading row and its columns, list_check_rows turns each row below into a ListRow
 * carrying its problems, and the visit callback decides what becomes of it. list_apply_rows is the
 * caller that inserts: its callback passes over rows with an error and writes the others, all
 * inside one transaction that also covers the reading of the names already in the books.
 */
#include "import/list_import.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "import/conversions.h"
#include "import/csv.h"
#include "import/workbook/limits.h"
#include "import/saturating.h"
#include "ledger/core/name_key.h"
#include "ledger/core/try.h"
#include "ledger/master/items.h"
#include "ledger/master/name_rules.h"
#include "ledger/master/parties.h"

namespace {

// Only the first rows may hold the heading: a title and a blank row or two
// above it are common, a heading further down is not looked for.
constexpr std::size_t kHeadingRows = 10;

constexpr std::string_view kDefaultUnit = "قطعة";
constexpr std::string_view kProblemJoin = "، ";

// These are raw spellings; list_heading puts them through normalize_name, as heading_columns does
// with the cells, so both sides compare as keys. Keep a spelling under one field only:
// heading_columns does not mark a column as taken, so a shared spelling would give both fields the
// same column.
std::vector<std::string_view> synonyms(ListField f) {
  switch (f) {
    case ListField::name:
      return {"الاسم",  "اسم العميل", "اسم المورد", "اسم الصنف", "العميل", "المورد", "الصنف",
              "البيان", "name",       "customer",   "supplier",  "item",   "product"};
    case ListField::phone:
      return {"التليفون", "تليفون", "الهاتف", "هاتف", "الموبايل", "موبايل", "رقم التليفون", "phone", "mobile", "tel"};
    case ListField::address: return {"العنوان", "عنوان", "address"};
    case ListField::credit_limit:
      return {"الحد الائتماني", "حد الائتمان", "حد ائتمان", "credit limit", "credit_limit", "limit"};
    case ListField::unit: return {"الوحدة", "وحدة", "unit", "uom"};
    case ListField::sale_price: return {"سعر البيع", "السعر", "سعر", "price", "sale price", "sale_price"};
    case ListField::reorder: return {"حد الطلب", "حد إعادة الطلب", "حد اعادة الطلب", "reorder", "reorder level"};
  }
  return {};
}

// Rows may differ in length, so a position past the end reads as an empty cell. The reference
// points into the grid or at the static cell, so it is good for as long as the grid is left
// unchanged.
const Cell& cell_at(const Grid& grid, std::size_t row, std::size_t col) {
  static const Cell empty;
  if (row >= grid.size() || col >= grid[row].size()) return empty;
  return grid[row][col];
}

std::optional<std::size_t> column_of(const std::vector<ListColumn>& columns, ListField f) {
  for (const ListColumn& c : columns)
    if (c.field == f) return c.index;
  return std::nullopt;
}

// The detected columns of one candidate heading row.
std::vector<ListColumn> heading_columns(const Grid::Row& row,
                                        const std::vector<std::pair<ListField, std::vector<std::string>>>& keys) {
  std::vector<std::string> cell_keys;
  cell_keys.reserve(row.size());
  for (const Cell& c : row) cell_keys.push_back(normalize_name(cell_text(c)));
  std::vector<ListColumn> found;
  for (const auto& [field, field_keys] : keys) {
    for (std::size_t i = 0; i < cell_keys.size(); ++i) {
      // The break keeps the leftmost match: with the headings "name", "phone", "mobile", the phone
      // field takes column 1 and column 2 is not detected at all.
      if (std::ranges::find(field_keys, cell_keys[i]) != field_keys.end()) {
        found.push_back({field, i});
        break;
      }
    }
  }
  return found;
}

// Gives the keys of the names that a new row of this kind may not repeat. Parties are filtered by
// kind, so a customer in the books does not stop a supplier of the same name.
Result<std::unordered_set<std::string>> names_in_books(Conn& c, ListKind kind) {
  std::unordered_set<std::string> keys;
  if (kind == ListKind::items) {
    for (const ItemRow& item : TRY(item_list(c))) keys.insert(normalize_name(item.name));
    return keys;
  }
  auto st = TRY(c.prepare("SELECT name FROM parties WHERE kind = ?1"));
  st.bind_all(party_kind_text(kind == ListKind::suppliers ? PartyKind::Supplier : PartyKind::Customer));
  while (TRY(st.step())) {
    if (auto name = TRY(st.opt_text(0))) keys.insert(normalize_name(*name));
  }
  return keys;
}

// The names met earlier in the file, by a few bits of the hash of their
// key and the grid row that held them: four bytes a name in an open table
// sized for every row at once (two thirds full at most). Equal bits are settled by the earlier row's
// own key, so two names count as the same exactly when their keys are equal.
class SeenNames {
 public:
  // Precondition: rows < kRows (a grid holds at most 2,000,000).
  explicit SeenNames(std::size_t rows) : slots_(rows + rows / 2 + 16, 0) {}

  // True when `key`, the key of grid row `row`, was not met before (it is
  // then kept); `key_of(r)` gives the key of an earlier row r.
  template <class KeyOf>
  bool insert(const std::string& key, std::size_t row, const KeyOf& key_of) {
    const std::uint64_t h = std::hash<std::string_view>{}(key);
    // The tag is the top ten bits of the hash, while the starting slot is the remainder by the
    // table size, so names that meet in one slot can still be told apart by tag without building a
    // key.
    const std::uint32_t tag = static_cast<std::uint32_t>(h >> (64 - kTagBits));
    const std::size_t n = slots_.size();
    // Linear probing that wraps at the end of the table. It ends because an empty slot is left as
    // long as insert is called at most once for each row counted in the constructor: 100 rows get
    // 166 slots.
    for (std::size_t i = static_cast<std::size_t>(h % n);; i = i + 1 == n ? 0 : i + 1) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) {
        // The + 1 keeps a used slot from being 0, which means empty. Row 5 with tag 3 is stored as
        // 3 × 4194304 + 6 = 12582918; row + 1 must fit in the lower 22 bits or it would spill into
        // the tag.
        slots_[i] = tag << kRowBits | static_cast<std::uint32_t>(row + 1);
        return true;
      }
      // The earlier row's key is built again only when the tags agree. Equal tags do not prove
      // equal names, so a differing key lets the probing go on.
      if (slot >> kRowBits == tag && key_of((slot & (kRows - 1)) - 1) == key) return false;
    }
  }

  static constexpr int kRowBits = 22;
  static constexpr std::size_t kRows = std::size_t{1} << kRowBits;
  // Every grid a reader gives has fewer rows (one cell at least each).
  static_assert(kMaxSheetCells < kRows && kMaxCsvCells < kRows);

 private:
  static constexpr int kTagBits = 32 - kRowBits;
  std::vector<std::uint32_t> slots_;  // 0: empty; else the tag above the row + 1
};

std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) {
    if (!out.empty()) out += kProblemJoin;
    out += p;
  }
  return out;
}

}  // namespace

// The order here becomes the order of the detected columns and so of ListRow::values. A field not
// listed for a kind is not looked for, so its number stays 0 and its text empty or at the default.
std::vector<ListField> list_fields(ListKind kind) {
  using F = ListField;
  switch (kind) {
    case ListKind::customers: return {F::name, F::phone, F::address, F::credit_limit};
    case ListKind::suppliers: return {F::name, F::phone, F::address};
    case ListKind::items: return {F::name, F::unit, F::sale_price, F::reorder};
  }
  return {};
}

std::string_view list_field_label(ListField field) {
  switch (field) {
    case ListField::name: return "الاسم";
    case ListField::phone: return "التليفون";
    case ListField::address: return "العنوان";
    case ListField::credit_limit: return "الحد الائتماني";
    case ListField::unit: return "الوحدة";
    case ListField::sale_price: return "سعر البيع";
    case ListField::reorder: return "حد الطلب";
  }
  return {};
}

std::int64_t list_number(const std::vector<ListColumn>& columns, const Grid& grid, std::size_t row, ListField field,
                         std::vector<std::string>& problems) {
  const auto col = column_of(columns, field);
  if (!col) return 0;
  const Cell& cell = cell_at(grid, row, *col);
  const auto not_a_number = [&](const std::string& text) {
    problems.push_back(std::string(list_field_label(field)) + ": \"" + text + "\" مش رقم");
    return 0;
  };
  double value = 0;
  switch (cell.kind) {
    case Cell::Kind::Empty: return 0;
    case Cell::Kind::Number: value = cell.number; break;
    case Cell::Kind::Text: {
      const std::string text = cell_text(cell);
      // A text cell whose text comes out empty counts as blank, not as a bad number.
      if (text.empty()) return 0;
      auto parsed = parse_number(text);
      if (!parsed) return not_a_number(text);
      value = *parsed;
      // "inf", "nan" or 1e400 read as numbers, but none is an amount: shown
      // as a problem rather than stored as the largest amount or as 0.
      if (!std::isfinite(value)) return not_a_number(text);
      break;
    }
  }
  // Number cells have not been through the check in the Text case. NaN must be stopped here,
  // because it would also pass the test for a negative value below.
  if (!std::isfinite(value)) return not_a_number(cell_text(cell));
  // The sign is tested before rounding, so -0.001 is a problem although it would round to 0.
  if (value < 0) {
    problems.push_back(std::string(list_field_label(field)) + " سالب");
    return 0;
  }
  return saturating_scale(value, 100);
}

Result<ListHeading> list_heading(ListKind kind, const Grid& grid) {
  std::vector<std::pair<ListField, std::vector<std::string>>> keys;
  for (ListField f : list_fields(kind)) {
    std::vector<std::string> field_keys;
    // Normalised once here, not again for each candidate row.
    for (std::string_view s : synonyms(f)) field_keys.push_back(normalize_name(s));
    keys.emplace_back(f, std::move(field_keys));
  }
  for (std::size_t r = 0; r < std::min(grid.size(), kHeadingRows); ++r) {
    auto found = heading_columns(grid[r], keys);
    // Only the name field makes a row the heading. A row that matches just "phone" is passed over
    // and its columns are dropped with it.
    if (column_of(found, ListField::name)) return ListHeading{r, std::move(found)};
  }
  return invalid(kNoNameColumnText);
}

Status list_check_rows(Conn& c, ListKind kind, const Grid& grid, const ListHeading& heading,
                       const std::function<Status(ListRow&)>& visit) {
  const std::vector<ListColumn>& columns = heading.columns;
  // Read once, before the first visit, so names that visit inserts do not appear in it; repeats
  // among those are found through in_file.
  const auto in_books = TRY(names_in_books(c, kind));
  const auto text_of = [&](std::size_t r, ListField f) {
    auto col = column_of(columns, f);
    return col ? cell_text(cell_at(grid, r, *col)) : std::string();
  };
  // heading.row must not exceed grid.size(), or the unsigned subtraction wraps. The slots store
  // grid rows, not offsets from the heading, so the whole grid has to stay below SeenNames::kRows.
  SeenNames in_file(grid.size() - heading.row);
  // Has to build the same key as the one made from row.name below, or a repeated name would not be
  // recognised.
  const auto key_of = [&](std::size_t r) { return normalize_name(text_of(r, ListField::name)); };

  for (std::size_t r = heading.row + 1; r < grid.size(); ++r) {
    ListRow row;
    bool all_empty = true;
    for (const ListColumn& col : columns) {
      row.values.push_back(cell_text(cell_at(grid, r, col.index)));
      all_empty = all_empty && row.values.back().empty();
    }
    // Skipped before the checks, so a blank row is not reported for its empty name. r still counts
    // it, which keeps the later row numbers in step with the sheet.
    if (all_empty) continue;

    std::vector<std::string> problems;
    row.credit_limit = list_number(columns, grid, r, ListField::credit_limit, problems);
    row.sale_price = list_number(columns, grid, r, ListField::sale_price, problems);
    // list_number gives hundredths and the reorder level is kept in thousandths: 2.5 becomes 250,
    // then 2500. The product saturates because list_number may already have returned the largest
    // value.
    row.reorder_milli = saturating_mul(list_number(columns, grid, r, ListField::reorder, problems), 10);

    row.name = text_of(r, ListField::name);
    if (row.name.empty()) {
      problems.emplace_back("الاسم فاضي");
    } else if (auto rule = name_check(row.name); !rule) {
      problems.push_back(error_text(rule.error()));
    } else {
      // Only names that pass name_check reach the two lookups. A name already in the books is not
      // added to in_file, so its repeats are reported as existing too. A row with some other
      // problem still claims its name, and a later row with that name counts as a repeat.
      std::string key = normalize_name(row.name);
      if (in_books.contains(key)) problems.emplace_back("موجود بالفعل في البرنامج");
      else if (!in_file.insert(key, r, key_of)) problems.emplace_back("متكرر في الملف");
    }

    row.unit = text_of(r, ListField::unit);
    // Set for every kind, though only items store a unit. row.values keeps the blank as the file
    // has it.
    if (row.unit.empty()) row.unit = kDefaultUnit;
    if (auto phone = text_of(r, ListField::phone); !phone.empty()) row.phone = std::move(phone);
    if (auto address = text_of(r, ListField::address); !address.empty()) row.address = std::move(address);
    // Needs phone and address filled in first. Its text comes last in the joined error, after the
    // number and name problems.
    if (auto contact = contact_check(row.phone, row.address); !contact) problems.push_back(error_text(contact.error()));
    if (!problems.empty()) row.error = joined(problems);
    row.row = r + 1;
    // The row is not used again after this call, and key_of reads the grid instead, so visit may
    // change it or move from it.
    TRYV(visit(row));
  }
  return {};
}

namespace {

// One clean row into the books; the refusal names the row.
Status insert_row(Conn& c, ListKind kind, const ListRow& r) {
  Result<std::int64_t> id;
  if (kind == ListKind::items) {
    id = item_create(c, NewItem{r.name, r.unit, r.sale_price, r.reorder_milli, false});
  } else {
    const bool supplier = kind == ListKind::suppliers;
    id = party_create(c, supplier ? PartyKind::Supplier : PartyKind::Customer,
                      NewParty{r.name, r.phone, r.address, supplier ? 0 : r.credit_limit});
  }
  if (!id) return invalid("الصف " + std::to_string(r.row) + " (" + r.name + "): " + error_text(id.error()));
  return {};
}

}  // namespace

Result<std::int64_t> list_apply_rows(Conn& c, ListKind kind, const Grid& grid) {
  // Found before the transaction begins, so a grid without a name column fails without opening
  // one.
  const ListHeading heading = TRY(list_heading(kind, grid));
  // Begun before list_check_rows reads the existing names, so that reading and the inserts belong
  // to one transaction. The early returns below leave it uncommitted.
  auto tx = TRY(Tx::begin(c));
  std::int64_t inserted = 0;
  TRYV(list_check_rows(c, kind, grid, heading, [&](ListRow& r) -> Status {
    // Returning success for a row with problems lets the walk go on to the next one, whereas a
    // failed insert returns its error and ends the walk.
    if (r.error) return {};
    TRYV(insert_row(c, kind, r));
    ++inserted;
    return {};
  }));
  TRYV(tx.commit());
  return inserted;
}
