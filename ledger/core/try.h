#pragma once
// Early return on error for std::expected results (a GNU statement expression).
//   auto v = TRY(f());   // T from Result<T>, or returns the error
//   TRYV(g());           // for Status
#define TRY(expr)                                                   \
  ({                                                                \
    auto&& try_result_ = (expr);                                    \
    if (!try_result_) return std::unexpected(std::move(try_result_).error()); \
    std::move(*try_result_);                                        \
  })

#define TRYV(expr)                                                  \
  do {                                                              \
    auto&& try_result_ = (expr);                                    \
    if (!try_result_) return std::unexpected(std::move(try_result_).error()); \
  } while (0)
