#pragma once
// What the file's own table definitions say, read with the driver's library
// beside the driver: the driver reads a page missing from a cut file as no
// rows and says nothing, so the rows it gave are checked against the count
// each table's definition keeps.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// The row count in the definition of each of `tables` (names as the driver
// lists them, ASCII case ignored), in their order. A failure names the first
// table whose definition cannot be read, or is empty when the file as a whole
// is cut short: not a whole number of pages, or its catalog unreadable.
std::expected<std::vector<std::uint64_t>, std::string> definition_row_counts(const std::string& file,
                                                                             const std::vector<std::string>& tables);
