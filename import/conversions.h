#pragma once
// The pure conversions every import reads cells through: a cell to text, to a
// number or to a date, and a typed number to a double. The stored codes,
// amounts and dates come from these rules, so they are exact and shared by
// all importers. Names are compared by the books' own key (normalize_name,
// ledger/core/name_key.h).
#include <optional>
#include <string>
#include <string_view>

#include "import/cell.h"

// Empty → ""; Text → the text without leading and trailing Unicode white
// space; Number → an integer below 1e15 in magnitude without fraction or
// exponent (negative zero gives "0"), any other value as the shortest decimal
// that reads back the same, without an exponent; "NaN", "inf", "-inf".
std::string cell_text(const Cell& cell);

// Empty → 0; Number → its value; Text → parse_number of it, or 0 when that
// gives nothing. Never fails: callers that must tell missing from zero use
// parse_number or test cell_text for emptiness.
double cell_number(const Cell& cell);

// A typed number: trimmed; spaces, commas and "٬" dropped wherever they
// stand; Arabic-Indic digits (٠-٩) read as 0-9, "٫" as the decimal point and
// "−" as the minus sign; then an optional sign, digits with an optional point
// (not both sides empty) and an optional exponent, or inf, infinity or nan in
// any case. The comma is never a decimal point (1,5 reads 15), and every
// other character fails the text, the Persian digits (۰-۹) among them.
// The correctly rounded double; beyond its range ±inf or 0.
std::optional<double> parse_number(std::string_view text);

// The date (YYYY-MM-DD) of a spreadsheet serial day number: its whole days
// after 1899-12-30 (a NaN counts as 0, the time of day is dropped), in the
// proleptic Gregorian calendar. Serials 1 to 60 give a day earlier than a
// spreadsheet shows (no 29 February 1900). Absent when the day falls outside
// the years 0001 to 9999 (also for ±inf), so a damaged or absurd cell reads
// as no date rather than an overflowed one.
std::optional<std::string> excel_date(double serial);
