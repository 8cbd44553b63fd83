#pragma once
// The frame of a command that reads: the reading runs under the lock and the
// permission check of the command's row; the JSON answer is written after the
// lock is released.
#include <optional>
#include <type_traits>
#include <utility>

#include "app/dispatch/handler_frame.h"

// `read(Db&)` gives a Result<T>; `write(const T&)` gives the answer's OJson.
template <class Read, class Write>
Reply read_then_reply(const Call& call, Read&& read, Write&& write) {
  using R = std::invoke_result_t<Read&, Db&>;
  std::optional<typename R::value_type> got;
  Reply locked = with_db(call, [&](Db& db) {
    R r = read(db);
    if (!r) return reply_error(error_text(r.error()));
    got.emplace(std::move(*r));
    return reply_null();
  });
  if (!locked.ok()) return locked;
  return reply_json(write(*got));
}
