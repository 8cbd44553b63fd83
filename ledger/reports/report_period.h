#pragma once
// The ends of a report's period as its queries bind them. An end that is
// absent or the empty text is open; an end that is given must be a real date,
// because any other text compared with the stored dates would quietly give a
// wrong statement.
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"

// "0000-00-00" when open, else the date itself.
Result<std::string> period_from(const std::optional<std::string>& from);
// "9999-99-99" when open, else the date itself.
Result<std::string> period_to(const std::optional<std::string>& to);
// The same for a required text argument, where only the empty text is open.
Result<std::string> period_from(std::string_view from);
Result<std::string> period_to(std::string_view to);
