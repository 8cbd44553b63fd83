#pragma once
// The readings of one cell of an Access table: the driver hands every value
// over as text, and these turn it into the integers, amounts, quantities and
// dates of the books. A value that does not read is none or zero, never an
// error: a bad cell must not stop the whole file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/access/odbc_table.h"

// The cell of the first column named `column` (ASCII case ignored), trimmed;
// none when the column is absent, the row shorter, the value NULL or blank.
std::optional<std::string_view> row_value(const OdbcTable& t, const OdbcRow& row, std::string_view column);
std::string row_text(const OdbcTable& t, const OdbcRow& row, std::string_view column);
// A decimal integer, else a floating-point number truncated toward zero
// (12.9 gives 12, 1e3 gives 1000) and held to the 64-bit range.
std::optional<std::int64_t> row_int(const OdbcTable& t, const OdbcRow& row, std::string_view column);
// Hundredths and thousandths; 0 when there is no value.
std::int64_t row_money(const OdbcTable& t, const OdbcRow& row, std::string_view column);
std::int64_t row_qty(const OdbcTable& t, const OdbcRow& row, std::string_view column);
// "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DDThh:mm" or "M/D/YYYY ...";
// none when the date does not exist.
std::optional<std::string> row_date(const OdbcTable& t, const OdbcRow& row, std::string_view column);

// A decimal text to an integer with `places` decimal places, rounded half
// away from zero on the next digit: with 2 places "1,234.5" gives 123450 and
// "-0.005" gives -1; an unreadable text gives 0. Results are held to the
// 64-bit range.
std::int64_t parse_money(std::string_view text, int places);

// ASCII letters compared without case; nothing else folded.
bool ascii_iequal(std::string_view a, std::string_view b);
