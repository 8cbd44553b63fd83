#pragma once
// An optional value as JSON: the value, or null when it is absent.
#include <optional>

#include "ledger/core/json.h"

template <class T>
OJson json_opt(const std::optional<T>& v) {
  return v ? OJson(*v) : OJson(nullptr);
}
