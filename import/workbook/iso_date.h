#pragma once
// Dates that a file stores as ISO 8601 text (xlsx cells of type "d", ods date
// values) become the serial day number the other cells carry, so that every
// date reaches the importers the same way.
#include <optional>
#include <string_view>

// "YYYY-MM-DD" with an optional "THH:MM[:SS[.fff]]" and an optional zone
// (ignored) → days after 1899-12-30, the time of day as the fraction. Absent
// for any other text or an impossible date.
std::optional<double> iso_date_serial(std::string_view text);
