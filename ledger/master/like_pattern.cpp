#include "ledger/master/like_pattern.h"

#include "ledger/core/name_key.h"
#include "ledger/core/text.h"

namespace {

std::string escaped(std::string_view t) {
  std::string out = "%";
  out.reserve(t.size() + 2);
  // One pass gives the same result as doubling the backslashes first and
  // then escaping the wildcards: an added backslash is never doubled again.
  for (char ch : t) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  out += '%';
  return out;
}

}  // namespace

std::string like_pattern(std::string_view text) { return escaped(trim_view(text)); }

std::string name_pattern(std::string_view text) { return escaped(search_key(text)); }
