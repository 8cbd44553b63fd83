#pragma once
// A customer, supplier or item list uploaded as delimited text: the encoding
// decided from its first bytes, the separator guessed from its first lines,
// the rows split with the usual double-quote rules, and every field a Cell of
// the same grid a worksheet gives (only Empty and Text).
#include <string_view>

#include "import/cell.h"
#include "import/workbook/limits.h"
#include "ledger/core/error.h"

// The answer to a CSV file past what the program takes beyond its cells (its
// texts, or what its preview would be).
inline constexpr std::string_view kCsvTooLargeText = "الملف كبير أوي على البرنامج";

// The most cells (every row counting at least one) read_csv keeps: the same
// bound as a worksheet's, so an upload of nothing but line feeds cannot
// exhaust memory.
inline constexpr std::size_t kMaxCsvCells = kMaxSheetCells;

// The grid of the file's rows in file order, each row as long as its fields.
// A field of white space only is Empty, any other a Text kept exactly
// (leading and trailing spaces too), cut after kMaxCellChars characters as a
// sheet's cell is. Fails with "الملف مش UTF-8" (UTF-8 mark, then invalid
// bytes), with the advice to save as "CSV UTF-8" (no mark, invalid bytes),
// with "الملف مش مفهوم" (UTF-16 mark, an unpaired surrogate), when the text
// holds more than kMaxCsvCells cells, or with "الملف كبير أوي على البرنامج"
// when its fields' texts pass a sheet's (kMaxSheetTextBytes).
// Pure; the caller keeps uploads to their size limit.
Result<Grid> read_csv(std::string_view bytes);
