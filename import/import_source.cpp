/*
 * Turns an upload into an ImportSource and answers from it afterwards. source_open alone looks at
 * the file name; opened_file and source_grid go by which alternative the variant holds.
 */
#include "import/import_source.h"

#include "import/book.h"
#include "import/csv.h"
#include "import/erp_book.h"
#include "import/workbook/limits.h"
#include "ledger/core/try.h"

std::string upload_name(std::string_view header) {
  std::string name;
  name.reserve(header.size());
  for (char ch : header) {
    const auto b = static_cast<unsigned char>(ch);
    // One refused byte empties the whole name, so upload_is_csv finds no ending and the upload
    // goes to the workbook reader.
    if (b != '\t' && (b < 32 || b > 126)) return {};
    name += (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : ch;
  }
  return name;
}

bool upload_is_csv(std::string_view header) {
  const std::string name = upload_name(header);
  return name.size() >= 4 && (name.ends_with(".csv") || name.ends_with(".txt"));
}

Result<ImportSource> source_open(std::string_view bytes, std::string_view header) {
  // Comes first, so an oversized upload is neither parsed nor copied into the string that
  // open_book takes.
  if (bytes.size() > kMaxUploadBytes) return invalid(kUploadTooLargeText);
  if (upload_is_csv(header)) return ImportSource(TRY(read_csv(bytes)));
  return ImportSource(TRY(open_book(std::string(bytes))));
}

OpenedFile opened_file(const ImportSource& source) {
  if (const auto* book = std::get_if<Workbook>(&source))
    return {is_erp_book(*book) ? "erp" : "book", book->sheet_names};
  return {"csv", {}};
}

Result<std::shared_ptr<const Grid>> source_grid(const ImportSource& source, const std::optional<std::string>& sheet) {
  if (const auto* csv = std::get_if<CsvGrid>(&source)) return csv->grid;
  if (!sheet) return invalid("اختار الشيت");
  // std::get cannot throw here: a CSV source has already returned above.
  return std::make_shared<const Grid>(TRY(sheet_grid(std::get<Workbook>(source), *sheet)));
}
