/*
 * Finds ids by exact text; the view is copied because the map's keys are strings.
 */
#include "import/erp/erp_names.h"

std::optional<std::int64_t> erp_lookup(const ErpNames::Map& map, std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto found = map.find(std::string(text));
  if (found == map.end()) return std::nullopt;
  return found->second;
}
