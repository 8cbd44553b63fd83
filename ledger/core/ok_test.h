#pragma once
// For the tests only: the value of a Result, failing the test (with the error's text) when there is none.
#include <gtest/gtest.h>

#include <utility>

#include "ledger/core/error.h"

template <class T>
T ok(Result<T> r) {
  EXPECT_TRUE(r) << (r ? "" : error_text(r.error()));
  return r ? std::move(*r) : T{};
}
