#pragma once
// A posted document: the row id of `docs` and its per-kind number. Every
// posting answers with it.
#include <cstdint>

struct PostedDoc {
  std::int64_t id = 0;
  std::int64_t number = 0;
  bool operator==(const PostedDoc&) const = default;
};
